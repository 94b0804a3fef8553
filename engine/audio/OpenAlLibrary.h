#pragma once
// The OpenAL library, loaded the first time a device is opened to mix.
// A headless run keeps the sound clock and never mixes, and linking
// libopenal would load it with sndio and ALSA into every run anyway.

#include <AL/al.h>
#include <AL/alc.h>

#include <string>

namespace engine {

struct OpenAlLibrary {
  decltype(&::alBufferData) alBufferData = nullptr;
  decltype(&::alDeleteBuffers) alDeleteBuffers = nullptr;
  decltype(&::alDeleteSources) alDeleteSources = nullptr;
  decltype(&::alDistanceModel) alDistanceModel = nullptr;
  decltype(&::alGenBuffers) alGenBuffers = nullptr;
  decltype(&::alGenSources) alGenSources = nullptr;
  decltype(&::alGetError) alGetError = nullptr;
  decltype(&::alGetSourcef) alGetSourcef = nullptr;
  decltype(&::alGetSourcei) alGetSourcei = nullptr;
  decltype(&::alListenerfv) alListenerfv = nullptr;
  decltype(&::alSourcePause) alSourcePause = nullptr;
  decltype(&::alSourcePlay) alSourcePlay = nullptr;
  decltype(&::alSourceQueueBuffers) alSourceQueueBuffers = nullptr;
  decltype(&::alSourceStop) alSourceStop = nullptr;
  decltype(&::alSourceUnqueueBuffers) alSourceUnqueueBuffers = nullptr;
  decltype(&::alSourcef) alSourcef = nullptr;
  decltype(&::alSourcefv) alSourcefv = nullptr;
  decltype(&::alSourcei) alSourcei = nullptr;
  decltype(&::alcCloseDevice) alcCloseDevice = nullptr;
  decltype(&::alcCreateContext) alcCreateContext = nullptr;
  decltype(&::alcDestroyContext) alcDestroyContext = nullptr;
  decltype(&::alcGetCurrentContext) alcGetCurrentContext = nullptr;
  decltype(&::alcGetIntegerv) alcGetIntegerv = nullptr;
  decltype(&::alcGetProcAddress) alcGetProcAddress = nullptr;
  decltype(&::alcIsExtensionPresent) alcIsExtensionPresent = nullptr;
  decltype(&::alcMakeContextCurrent) alcMakeContextCurrent = nullptr;
  decltype(&::alcOpenDevice) alcOpenDevice = nullptr;

  // Opens `file` and finds every function in it; false with `error` naming
  // the file and what is wrong when it cannot. Get does this once.
  static bool Open(const std::string& file, OpenAlLibrary& out, std::string& error);
  // The library, loaded once; null with `error` saying why when it cannot be.
  static const OpenAlLibrary* Get(std::string& error);
};

// The loaded library, for code that runs only once a mixing device is open.
const OpenAlLibrary& Al();

}  // namespace engine
