#pragma once
// The OpenAL output: a real device, or OpenAL Soft's loopback device that
// mixes into memory when asked (no sound card, headless runs, tests). The
// loopback device is stepped by the audio manager with the frame's time, so
// sounds advance, end and stream exactly as on a real device, only silently.

#include <AL/alc.h>
#include <AL/alext.h>

#include <string>
#include <vector>

namespace engine {

// Where a sound output could be: the places OpenAL Soft's drivers probe.
struct SoundOutputPlaces {
  std::string drivers;          // ALSOFT_DRIVERS: whoever sets it has chosen
  std::string pulseServer;      // PULSE_SERVER
  std::string runtimeDir;       // XDG_RUNTIME_DIR: pulse/native, pipewire-0
  std::string devDir = "/dev";  // snd/pcm*, dsp
  static SoundOutputPlaces FromEnvironment();
};

// False when there is no sound card and no sound server to probe: then the
// default device is not even tried, since the sound library's drivers (ALSA
// above all) print their own failures to stderr past any log level.
bool SoundOutputMayExist(const SoundOutputPlaces& places);

class AudioDevice {
 public:
  AudioDevice() = default;
  ~AudioDevice();
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;

  // Opens `deviceName` (empty: the default output). When that fails or
  // `silent` is set, opens the loopback device at `sampleRate`, stereo float;
  // or, when the in-memory output is not to be mixed (`mix` false), nothing
  // of OpenAL at all: the device then only stands for an output nobody hears.
  // `warning` is set when a real device was wanted and could not be opened.
  // Returns false only when no device at all could be made.
  bool Open(const std::string& deviceName, bool silent, bool mix, int sampleRate, std::string& warning,
            std::string& error);
  void Close();

  bool open() const { return context_ != nullptr || unmixed_; }
  bool loopback() const { return loopback_; }
  // In memory without OpenAL: nothing is mixed and no OpenAL call may be made.
  bool unmixed() const { return unmixed_; }
  int sampleRate() const { return sampleRate_; }
  // Makes this device's context the current one (several managers in one process).
  void MakeCurrent() const;

  // Loopback only: mixes `frames` stereo frames into memory.
  void Render(int frames);
  // Rendered frames are kept from StartCapture on (interleaved left, right).
  void StartCapture();
  std::vector<float> TakeCapture();
  bool capturing() const { return capturing_; }

  // Stops and restarts the output as a whole (the application going to the background).
  void Pause();
  void Resume();

 private:
  ALCdevice* device_ = nullptr;
  ALCcontext* context_ = nullptr;
  bool loopback_ = false;
  bool unmixed_ = false;
  int sampleRate_ = 0;
  bool capturing_ = false;
  std::vector<float> capture_;
  std::vector<float> scratch_;
  LPALCRENDERSAMPLESSOFT renderSamples_ = nullptr;
  LPALCDEVICEPAUSESOFT pauseDevice_ = nullptr;
  LPALCDEVICERESUMESOFT resumeDevice_ = nullptr;
};

}  // namespace engine
