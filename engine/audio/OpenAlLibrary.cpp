#include "engine/audio/OpenAlLibrary.h"

#include <dlfcn.h>

#include <cstdlib>

#include "engine/core/Log.h"

namespace engine {
namespace {

constexpr const char* kFile = "libopenal.so.1";

struct Loaded {
  OpenAlLibrary lib;
  std::string error;  // empty when every function was found
};

template <typename F>
void Find(void* handle, const char* name, F& out, std::string& error) {
  out = reinterpret_cast<F>(dlsym(handle, name));
  if (!out && error.empty()) error = std::string(kFile) + " has no " + name;
}

Loaded Load() {
  Loaded l;
  // Never closed: OpenAL Soft keeps threads and atexit handlers of its own.
  void* handle = dlopen(kFile, RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    const char* why = dlerror();
    l.error = std::string("no OpenAL library (") + (why ? why : kFile) + ")";
    return l;
  }
  OpenAlLibrary& a = l.lib;
  Find(handle, "alBufferData", a.alBufferData, l.error);
  Find(handle, "alDeleteBuffers", a.alDeleteBuffers, l.error);
  Find(handle, "alDeleteSources", a.alDeleteSources, l.error);
  Find(handle, "alDistanceModel", a.alDistanceModel, l.error);
  Find(handle, "alGenBuffers", a.alGenBuffers, l.error);
  Find(handle, "alGenSources", a.alGenSources, l.error);
  Find(handle, "alGetError", a.alGetError, l.error);
  Find(handle, "alGetSourcef", a.alGetSourcef, l.error);
  Find(handle, "alGetSourcei", a.alGetSourcei, l.error);
  Find(handle, "alListenerfv", a.alListenerfv, l.error);
  Find(handle, "alSourcePause", a.alSourcePause, l.error);
  Find(handle, "alSourcePlay", a.alSourcePlay, l.error);
  Find(handle, "alSourceQueueBuffers", a.alSourceQueueBuffers, l.error);
  Find(handle, "alSourceStop", a.alSourceStop, l.error);
  Find(handle, "alSourceUnqueueBuffers", a.alSourceUnqueueBuffers, l.error);
  Find(handle, "alSourcef", a.alSourcef, l.error);
  Find(handle, "alSourcefv", a.alSourcefv, l.error);
  Find(handle, "alSourcei", a.alSourcei, l.error);
  Find(handle, "alcCloseDevice", a.alcCloseDevice, l.error);
  Find(handle, "alcCreateContext", a.alcCreateContext, l.error);
  Find(handle, "alcDestroyContext", a.alcDestroyContext, l.error);
  Find(handle, "alcGetCurrentContext", a.alcGetCurrentContext, l.error);
  Find(handle, "alcGetIntegerv", a.alcGetIntegerv, l.error);
  Find(handle, "alcGetProcAddress", a.alcGetProcAddress, l.error);
  Find(handle, "alcIsExtensionPresent", a.alcIsExtensionPresent, l.error);
  Find(handle, "alcMakeContextCurrent", a.alcMakeContextCurrent, l.error);
  Find(handle, "alcOpenDevice", a.alcOpenDevice, l.error);
  return l;
}

const Loaded& Library() {
  static const Loaded loaded = Load();
  return loaded;
}

}  // namespace

const OpenAlLibrary* OpenAlLibrary::Get(std::string& error) {
  const Loaded& loaded = Library();
  if (!loaded.error.empty()) {
    error = loaded.error;
    return nullptr;
  }
  return &loaded.lib;
}

const OpenAlLibrary& Al() {
  const Loaded& loaded = Library();
  if (!loaded.error.empty()) {
    // Only reached by a call made without a mixing device: a fault of ours, not of the machine.
    Log::Error("Audio", "OpenAL called before it was loaded: " + loaded.error);
    std::abort();
  }
  return loaded.lib;
}

}  // namespace engine
