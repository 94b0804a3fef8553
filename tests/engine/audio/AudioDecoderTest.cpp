/*
 * Checks that sound files decode to the samples they were made from, and that damaged ones are
 * refused with a useful message. Most tests write a small WAV into the fixture's temporary folder,
 * decode it whole and compare samples, length or error text. The last test also opens a streaming
 * decoder and holds its skips and reads against the whole decode, for generated WAV files and for
 * Ogg files from the assets.
 */
#include "engine/audio/AudioDecoder.h"

#include <gtest/gtest.h>

#include "AudioFixture.h"

namespace engine::testing {
namespace {

class AudioDecoderTest : public AudioTest {};

struct WavCase {
  // WriteWav stores 32 bits as floating point and the smaller sizes as integers, so this also
  // picks the encoding.
  int bits;
  int channels;
};
void PrintTo(const WavCase& c, std::ostream* os) {
  *os << c.bits << " bits, " << c.channels << " channels";
}

class WavFormats : public AudioTest, public ::testing::WithParamInterface<WavCase> {};

TEST_P(WavFormats, DecodeToTheSameSamples) {
  const auto [bits, channels] = GetParam();
  std::vector<float> samples;
  // The sign flips on every sample, so in stereo the right channel is negated and swapped channels
  // would not pass.
  for (int i = 0; i < 2000; ++i) samples.push_back(0.8f * std::sin(float(i) * 0.05f) * (i % 2 ? -1.0f : 1.0f));
  WriteWav(Path("t.wav"), samples, 22050, channels, bits);

  DecodedSound sound;
  std::string error;
  ASSERT_TRUE(DecodeFile(Path("t.wav"), sound, error)) << error;
  EXPECT_EQ(sound.channels, channels);
  EXPECT_EQ(sound.sampleRate, 22050);
  ASSERT_EQ(sound.samples.size(), samples.size());
  // An 8-bit sample has steps of 1/127, about 0.008, so rounding alone can cost 0.004; the finer
  // formats have to come much closer.
  const float tolerance = bits == 8 ? 0.01f : 0.0002f;
  // The odd stride lands on even and odd indices in turn, so both channels of a stereo file are
  // sampled.
  for (std::size_t i = 0; i < samples.size(); i += 97)
    EXPECT_NEAR(sound.samples[i] / 32767.0f, samples[i], tolerance) << "sample " << i;
}

INSTANTIATE_TEST_SUITE_P(AudioDecoder, WavFormats,
                         ::testing::Values(WavCase{8, 1}, WavCase{16, 1}, WavCase{16, 2}, WavCase{24, 2},
                                           WavCase{32, 1}));

TEST_F(AudioDecoderTest, StereoBecomesMonoByAveraging) {
  // Two stereo frames: 0.5 and -0.5 average to 0, 0.25 and 0.75 to 0.5. The first check below is
  // in 16-bit units and allows one step of rounding.
  WriteWav(Path("s.wav"), {0.5f, -0.5f, 0.25f, 0.75f}, 22050, 2);
  DecodedSound sound;
  std::string error;
  ASSERT_TRUE(DecodeFile(Path("s.wav"), sound, error));
  DownmixToMono(sound);
  EXPECT_EQ(sound.channels, 1);
  ASSERT_EQ(sound.samples.size(), 2u);
  EXPECT_NEAR(sound.samples[0], 0, 1);
  EXPECT_NEAR(sound.samples[1] / 32767.0f, 0.5f, 0.001f);
}

struct DamagedCase {
  const char* what;
  std::string bytes;
  const char* message;
};

TEST_F(AudioDecoderTest, DamagedFilesAreRefusedWithTheirNameAndTheFault) {
  // The explicit length of 20 keeps the zero bytes, at which a plain C string would end. The last
  // four bytes announce a format chunk of 16 bytes, the size that fmt returns.
  std::string header = std::string("RIFF\x24\0\0\0WAVEfmt \x10\0\0\0", 20);
  auto fmt = [](int format, int channels, int bits) {
    std::string f(16, '\0');
    f[0] = char(format);
    f[2] = char(channels);
    f[4] = char(0x22), f[5] = char(0x56);  // 22050
    f[14] = char(bits);
    return f;
  };
  // The compressed and three-channel files have an empty data chunk too, yet must be refused for
  // their format, so that fault has to be reported ahead of the missing samples.
  const std::vector<DamagedCase> cases = {
      {"empty", "", "is too short"},
      {"text", "hello, world", "is neither Ogg Vorbis nor WAV"},
      {"Ogg magic only", "OggS and nothing sensible", "Vorbis"},
      {"RIFF but not WAVE", std::string("RIFF\0\0\0\0AVI ", 12), "is not a RIFF/WAVE file"},
      {"no data chunk", header + fmt(1, 1, 16), "has no data chunk"},
      {"compressed WAV", header + fmt(2, 1, 4) + std::string("data\0\0\0\0", 8), "unsupported encoding (format 2"},
      {"three channels", header + fmt(1, 3, 16) + std::string("data\0\0\0\0", 8), "has 3 channels"},
      {"no samples", header + fmt(1, 1, 16) + std::string("data\0\0\0\0", 8), "holds no samples"},
  };
  for (const auto& c : cases) {
    WriteFile("bad.wav", c.bytes);
    DecodedSound sound;
    std::string error;
    EXPECT_FALSE(DecodeFile(Path("bad.wav"), sound, error)) << c.what;
    // rfind with position 0 can match only at the start, so the message must begin with the full
    // path.
    EXPECT_EQ(error.rfind(Path("bad.wav"), 0), 0u) << c.what << ": " << error;
    EXPECT_NE(error.find(c.message), std::string::npos) << c.what << ": " << error;
  }
  DecodedSound sound;
  std::string error;
  EXPECT_FALSE(DecodeFile(Path("missing.ogg"), sound, error));
  EXPECT_NE(error.find("missing.ogg cannot be opened"), std::string::npos) << error;
}

TEST_F(AudioDecoderTest, AWavWhoseDataIsCutShortPlaysWhatIsThere) {
  WriteWav(Path("t.wav"), Sine(440, 0.1f, 22050), 22050, 1);
  // 0.1 s at 22050 Hz is 2205 samples of 2 bytes. Cutting 1000 bytes removes 500 of them, while
  // the header still announces the full size.
  fs::resize_file(Path("t.wav"), fs::file_size(Path("t.wav")) - 1000);
  DecodedSound sound;
  std::string error;
  ASSERT_TRUE(DecodeFile(Path("t.wav"), sound, error)) << error;
  EXPECT_EQ(sound.frames(), 2205 - 500);
}

// Passing over a file (the unmixed device's music, its clips' lengths) must
// agree with decoding it: the same length, and reading on after a skip gives
// the samples a full decode has there.
TEST_F(AudioDecoderTest, SkippingAgreesWithDecoding) {
  WriteWav(Path("t.wav"), Sine(440, 0.5f, 22050), 22050, 1);
  WriteWav(Path("cut.wav"), Sine(440, 0.5f, 22050), 22050, 2);
  // Removing 1001 bytes leaves 21049 bytes of samples, which is 5262 stereo frames of 4 bytes and
  // one byte over. Measuring, decoding and skipping must agree on the length even when the file
  // ends inside a sample.
  fs::resize_file(Path("cut.wav"), fs::file_size(Path("cut.wav")) - 1001);
  const std::string assets = VELORIN_TEST_ASSETS;
  for (const std::string& file :
       {Path("t.wav"), Path("cut.wav"), assets + "/audio/music/chase_1.ogg", assets + "/audio/sfx/attack_1.ogg"}) {
    SCOPED_TRACE(file);
    DecodedSound whole;
    std::string error;
    ASSERT_TRUE(DecodeFile(file, whole, error)) << error;
    long frames = 0;
    int rate = 0;
    ASSERT_TRUE(MeasureFile(file, frames, rate, error)) << error;
    EXPECT_EQ(frames, whole.frames());
    EXPECT_EQ(rate, whole.sampleRate);

    auto decoder = AudioDecoder::Open(file, error);
    ASSERT_TRUE(decoder) << error;
    const long skip = whole.frames() / 3;
    ASSERT_EQ(decoder->Skip(skip), skip);
    std::vector<std::int16_t> after(std::size_t(64 * whole.channels));
    ASSERT_EQ(decoder->Read(after.data(), 64), 64);
    for (std::size_t i = 0; i < after.size(); ++i)
      ASSERT_EQ(after[i], whole.samples[std::size_t(skip * whole.channels) + i]) << "sample " << i;
    // Asks for more than is left and must get only the rest: for t.wav, 11025 - 3675 - 64 = 7286
    // frames.
    EXPECT_EQ(decoder->Skip(whole.frames()), whole.frames() - skip - 64) << "up to the end";
    EXPECT_EQ(decoder->Skip(1), 0);
  }
}

}  // namespace
}  // namespace engine::testing
