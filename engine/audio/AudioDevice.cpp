#include "engine/audio/AudioDevice.h"

#include <AL/al.h>

#include <cstdlib>
#include <filesystem>

#include "engine/audio/OpenAlLibrary.h"

namespace engine {
namespace {

// Fn has to match the signature of the named function, since the cast checks nothing. The result
// is null when the library does not know the name.
template <typename Fn>
Fn DeviceProc(ALCdevice* device, const char* name) {
  return reinterpret_cast<Fn>(Al().alcGetProcAddress(device, name));
}

bool Exists(const std::string& path) {
  std::error_code ec;
  // The error_code form makes a path that cannot be examined count as absent instead of throwing.
  return !path.empty() && std::filesystem::exists(path, ec);
}

std::string Env(const char* name) {
  const char* v = std::getenv(name);
  // An unset variable reads as empty, because a std::string must not be built from null.
  return v ? v : "";
}

}  // namespace

SoundOutputPlaces SoundOutputPlaces::FromEnvironment() {
  SoundOutputPlaces p;
  p.drivers = Env("ALSOFT_DRIVERS");
  p.pulseServer = Env("PULSE_SERVER");
  p.runtimeDir = Env("XDG_RUNTIME_DIR");
  return p;
}

bool SoundOutputMayExist(const SoundOutputPlaces& places) {
  // A variable set by the user counts as a choice of output and ends the search without looking at
  // the disk.
  if (!places.drivers.empty() || !places.pulseServer.empty()) return true;
  if (!places.runtimeDir.empty() &&
      (Exists(places.runtimeDir + "/pulse/native") || Exists(places.runtimeDir + "/pipewire-0")))
    return true;
  if (Exists(places.devDir + "/dsp")) return true;
  std::error_code ec;
  // A missing snd directory sets ec and ends the loop without an exception. Only names starting
  // with pcm count, such as pcmC0D0p; a control node alone is no output.
  for (std::filesystem::directory_iterator it(places.devDir + "/snd", ec), end; !ec && it != end; it.increment(ec))
    if (it->path().filename().string().rfind("pcm", 0) == 0) return true;
  return false;
}

AudioDevice::~AudioDevice() {
  Close();
}

bool AudioDevice::Open(const std::string& deviceName, bool silent, bool mix, int sampleRate, std::string& warning,
                       std::string& error) {
  Close();
  // OpenAL Soft prints its own errors (a missing sound card) to stderr; our
  // log says it once. Whoever sets the variable gets the library's lines.
  setenv("ALSOFT_LOGLEVEL", "0", 0);
  std::string missing;
  // A silent, unmixed run needs nothing from the library, so it is not even loaded.
  const bool loaded = (silent && !mix) || OpenAlLibrary::Get(missing) != nullptr;
  if (!loaded) {
    // Without the library there is neither a device nor a mixer: the clock
    // alone keeps sounds' lengths, as on a machine without a sound card.
    warning = missing;
    // Both flags are needed: unmixed_ makes open() true without a context, and loopback_ tells the
    // manager to advance time itself.
    unmixed_ = loopback_ = true;
    sampleRate_ = sampleRate;
    return true;
  }
  if (!silent) {
    // A device asked for by name is tried even when no sound card or server was found.
    const bool probe = !deviceName.empty() || SoundOutputMayExist(SoundOutputPlaces::FromEnvironment());
    device_ = probe ? Al().alcOpenDevice(deviceName.empty() ? nullptr : deviceName.c_str()) : nullptr;
    if (device_) {
      context_ = Al().alcCreateContext(device_, nullptr);
      if (context_) {
        Al().alcMakeContextCurrent(context_);
        ALCint rate = 0;
        Al().alcGetIntegerv(device_, ALC_FREQUENCY, 1, &rate);
        sampleRate_ = rate > 0 ? rate : 44100;
        // Where the extension is missing the two pointers stay null, which turns Pause and Resume
        // into no-ops.
        if (Al().alcIsExtensionPresent(device_, "ALC_SOFT_pause_device")) {
          pauseDevice_ = DeviceProc<LPALCDEVICEPAUSESOFT>(device_, "alcDevicePauseSOFT");
          resumeDevice_ = DeviceProc<LPALCDEVICERESUMESOFT>(device_, "alcDeviceResumeSOFT");
        }
        return true;
      }
      // A device without a context is of no use; it is closed and the memory output below takes
      // over, with a warning.
      Al().alcCloseDevice(device_);
      device_ = nullptr;
    }
    warning = std::string(probe ? "no audio output device could be opened" : "no sound card or sound server found") +
              (deviceName.empty() ? std::string() : " (asked for '" + deviceName + "')");
  }

  if (!mix) {
    // Starting OpenAL (its configuration, its drivers, a mixer) would cost a
    // headless run more than all its sounds.
    unmixed_ = loopback_ = true;
    sampleRate_ = sampleRate;
    return true;
  }
  if (!Al().alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) {
    error = "the OpenAL library has no loopback device (ALC_SOFT_loopback); the game runs without sound";
    return false;
  }
  auto openLoopback = DeviceProc<LPALCLOOPBACKOPENDEVICESOFT>(nullptr, "alcLoopbackOpenDeviceSOFT");
  auto supported = DeviceProc<LPALCISRENDERFORMATSUPPORTEDSOFT>(nullptr, "alcIsRenderFormatSupportedSOFT");
  renderSamples_ = DeviceProc<LPALCRENDERSAMPLESSOFT>(nullptr, "alcRenderSamplesSOFT");
  // The device is opened last in this chain, so nothing is opened unless all three functions were
  // found.
  if (!openLoopback || !supported || !renderSamples_ || !(device_ = openLoopback(nullptr))) {
    error = "the OpenAL loopback device could not be opened; the game runs without sound";
    return false;
  }
  if (!supported(device_, sampleRate, ALC_STEREO_SOFT, ALC_FLOAT_SOFT)) {
    error = "the OpenAL loopback device cannot mix stereo float at " + std::to_string(sampleRate) + " Hz";
    Close();
    return false;
  }
  // No HRTF and no output limiter: the mix is plain panning and gain, which
  // keeps what tests measure equal to what the game asked for.
  const ALCint attrs[] = {ALC_FORMAT_CHANNELS_SOFT,
                          ALC_STEREO_SOFT,
                          ALC_FORMAT_TYPE_SOFT,
                          ALC_FLOAT_SOFT,
                          ALC_FREQUENCY,
                          sampleRate,
                          ALC_HRTF_SOFT,
                          ALC_FALSE,
                          ALC_OUTPUT_LIMITER_SOFT,
                          ALC_FALSE,
                          0};
  context_ = Al().alcCreateContext(device_, attrs);
  if (!context_) {
    error = "the OpenAL loopback context could not be made";
    Close();
    return false;
  }
  Al().alcMakeContextCurrent(context_);
  // Set only now that the context is current, since Render takes this flag as leave to mix.
  loopback_ = true;
  sampleRate_ = sampleRate;
  return true;
}

void AudioDevice::Close() {
  if (context_) {
    // Order matters: the context must stop being current before it is destroyed, and be destroyed
    // before its device is closed.
    if (Al().alcGetCurrentContext() == context_) Al().alcMakeContextCurrent(nullptr);
    Al().alcDestroyContext(context_);
    context_ = nullptr;
  }
  if (device_) {
    Al().alcCloseDevice(device_);
    device_ = nullptr;
  }
  loopback_ = false;
  unmixed_ = false;
  renderSamples_ = nullptr;
  pauseDevice_ = nullptr;
  resumeDevice_ = nullptr;
}

void AudioDevice::MakeCurrent() const {
  // Skips the switch when this context is already current. An unmixed device has no context, so
  // the library is not touched.
  if (context_ && Al().alcGetCurrentContext() != context_) Al().alcMakeContextCurrent(context_);
}

void AudioDevice::Render(int frames) {
  if (!loopback_ || !renderSamples_ || frames <= 0) return;
  if (capturing_) {
    const std::size_t at = capture_.size();
    // Two floats a frame, added behind what was captured before: 800 frames make the buffer 1600
    // floats longer.
    capture_.resize(at + std::size_t(frames) * 2);
    renderSamples_(device_, capture_.data() + at, frames);
  } else {
    // The mix is thrown away, but it still has to be made: rendering is what moves the sources of
    // a loopback device forward.
    scratch_.resize(std::size_t(frames) * 2);
    renderSamples_(device_, scratch_.data(), frames);
  }
}

void AudioDevice::StartCapture() {
  capturing_ = true;
  capture_.clear();
}

std::vector<float> AudioDevice::TakeCapture() {
  std::vector<float> out;
  // Hands the samples over without copying and leaves an empty buffer. Capturing goes on, so a
  // later call returns just what came after.
  out.swap(capture_);
  return out;
}

void AudioDevice::Pause() {
  if (pauseDevice_) pauseDevice_(device_);
}

void AudioDevice::Resume() {
  if (resumeDevice_) resumeDevice_(device_);
}

}  // namespace engine
