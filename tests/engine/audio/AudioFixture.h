#pragma once
// An engine with a silent (in-memory) audio manager, a folder of generated
// test tones and a small sound library, and helpers that measure the mixed
// output: loudness per channel and the strength of one frequency.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioManager.h"
#include "engine/core/Engine.h"

namespace engine::testing {

namespace fs = std::filesystem;

// Writes interleaved samples in [-1, 1] as a PCM WAV file.
inline void WriteWav(const std::string& path, const std::vector<float>& samples, int rate, int channels,
                     int bits = 16) {
  std::ofstream out(path, std::ios::binary);
  auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  const bool isFloat = bits == 32;
  const std::uint32_t bytes = std::uint32_t(samples.size() * (bits / 8));
  out.write("RIFF", 4);
  u32(36 + bytes);
  out.write("WAVEfmt ", 8);
  u32(16);
  u16(isFloat ? 3 : 1);
  u16(std::uint16_t(channels));
  u32(std::uint32_t(rate));
  u32(std::uint32_t(rate * channels * bits / 8));
  u16(std::uint16_t(channels * bits / 8));
  u16(std::uint16_t(bits));
  out.write("data", 4);
  u32(bytes);
  for (float s : samples) {
    if (isFloat) {
      out.write(reinterpret_cast<const char*>(&s), 4);
    } else if (bits == 8) {
      const std::uint8_t v = std::uint8_t(std::lround(s * 127.0f) + 128);
      out.write(reinterpret_cast<const char*>(&v), 1);
    } else if (bits == 16) {
      u16(std::uint16_t(std::int16_t(std::lround(s * 32767.0f))));
    } else {  // 24
      const std::int32_t v = std::int32_t(std::lround(s * 8388607.0f));
      const char b[3] = {char(v & 0xff), char((v >> 8) & 0xff), char((v >> 16) & 0xff)};
      out.write(b, 3);
    }
  }
}

inline std::vector<float> Sine(float hz, float seconds, int rate, float amplitude = 0.5f) {
  std::vector<float> s(std::size_t(seconds * rate));
  for (std::size_t i = 0; i < s.size(); ++i) s[i] = amplitude * std::sin(2.0f * 3.14159265f * hz * float(i) / rate);
  return s;
}

// Loudness of one channel (0 left, 1 right) of interleaved stereo, over frames [from, to).
inline double Rms(const std::vector<float>& stereo, int channel, std::size_t from = 0, std::size_t to = SIZE_MAX) {
  const std::size_t frames = stereo.size() / 2;
  to = std::min(to, frames);
  if (from >= to) return 0;
  double sum = 0;
  for (std::size_t f = from; f < to; ++f) sum += double(stereo[f * 2 + channel]) * stereo[f * 2 + channel];
  return std::sqrt(sum / double(to - from));
}

inline double Peak(const std::vector<float>& stereo) {
  double peak = 0;
  for (float s : stereo) peak = std::max(peak, double(std::fabs(s)));
  return peak;
}

// Strength of one frequency in the left+right mix (Goertzel), scaled like an amplitude.
inline double ToneStrength(const std::vector<float>& stereo, double hz, int rate) {
  const std::size_t frames = stereo.size() / 2;
  if (frames == 0) return 0;
  const double w = 2 * M_PI * hz / rate, c = 2 * std::cos(w);
  double s1 = 0, s2 = 0;
  for (std::size_t f = 0; f < frames; ++f) {
    const double s0 = 0.5 * (stereo[f * 2] + stereo[f * 2 + 1]) + c * s1 - s2;
    s2 = s1;
    s1 = s0;
  }
  return 2 * std::sqrt(std::max(0.0, s1 * s1 + s2 * s2 - c * s1 * s2)) / double(frames);
}

class AudioTest : public ::testing::Test {
 protected:
  static constexpr int kRate = 44100;
  static constexpr float kFrame = 1.0f / 60.0f;

  void SetUp() override {
    Log::SetConsole(false);
    sink_ = Log::AddSink([this](LogLevel level, std::string_view cat, std::string_view msg) {
      if (level >= LogLevel::Warning) warnings.push_back(std::string(cat) + ": " + std::string(msg));
    });
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir = fs::temp_directory_path() /
          ("velorin_audio_" + std::to_string(::getpid()) + "_" + info->test_suite_name() + "_" + info->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
    engine = std::make_unique<Engine>();
  }

  void TearDown() override {
    engine.reset();  // the audio system goes with it
    fs::remove_all(dir);
    Log::RemoveSink(sink_);
    Log::SetConsole(true);
  }

  std::string Path(const std::string& name) const { return (dir / name).string(); }
  void WriteFile(const std::string& name, const std::string& text) const { std::ofstream(Path(name)) << text; }

  // Tones: "a440.wav" (looping groups make it endless), "b1000.wav", a short "blip.wav".
  void WriteTones() const {
    WriteWav(Path("a440.wav"), Sine(440, 1.0f, kRate), kRate, 1);
    WriteWav(Path("b1000.wav"), Sine(1000, 1.0f, kRate), kRate, 1);
    WriteWav(Path("blip.wav"), Sine(660, 0.5f, kRate), kRate, 1);
  }

  // The standard test library: 3D and 2D looping tones on two buses, a short blip,
  // and a playlist of two songs.
  void WriteLibrary() const {
    WriteTones();
    WriteWav(Path("song1.wav"), Sine(330, 0.5f, kRate), kRate, 1);
    WriteWav(Path("song2.wav"), Sine(550, 0.5f, kRate), kRate, 1);
    WriteFile("sounds.json", R"({
      "buses": [ { "name": "ROD" }, { "name": "SFX" } ],
      "groups": [
        { "name": "voice", "clips": ["a440.wav"], "spatial": true, "minDistance": 1, "maxDistance": 10,
          "bus": "ROD", "loop": true },
        { "name": "machine", "clips": ["b1000.wav"], "spatial": true, "minDistance": 1, "maxDistance": 10,
          "bus": "SFX", "loop": true },
        { "name": "flat", "clips": ["a440.wav"], "spatial": false, "loop": true, "volume": 0.5 },
        { "name": "blip", "clips": ["blip.wav"], "spatial": false }
      ],
      "playlists": [ { "name": "Menu", "songs": ["song1.wav", "song2.wav"] },
                     { "name": "Once", "songs": ["song1.wav"], "loop": false } ]
    })");
  }

  AudioManager& MakeAudio() {
    WriteLibrary();
    AudioOptions o;
    o.libraryPath = Path("sounds.json");
    o.silent = true;
    o.mixSilently = true;
    o.sampleRate = kRate;
    audio = engine->AddSystem(std::make_unique<AudioManager>(*engine, o));
    return *audio;
  }

  // A listener at the origin looking along +Z (right is +X).
  Transform* MakeListener(float yawDegrees = 0) {
    Transform* t = engine->CreateObject("camera")->transform();
    t->SetEulerAngles({0, yawDegrees, 0});
    audio->SetListener(t);
    return t;
  }

  // Mixes `seconds` of frames and returns what was heard.
  std::vector<float> Listen(double seconds) {
    audio->StartCapture();
    engine->RunFor(seconds, kFrame);
    return audio->TakeCapture();
  }

  std::unique_ptr<Engine> engine;
  AudioManager* audio = nullptr;
  fs::path dir;
  std::vector<std::string> warnings;

 private:
  int sink_ = 0;
};

}  // namespace engine::testing
