/*
 * Loads OpenAL at run time and hands out its functions as a table of pointers. The first call to
 * Get or Al runs Open and keeps the table and the error text in one shared static, so a failed
 * load is remembered and not tried again. Get reports a failure to its caller, while Al aborts on
 * one.
 */
#include "engine/audio/OpenAlLibrary.h"

#include <cstdlib>

#include "engine/core/DynamicLibrary.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

constexpr const char* kFile = "libopenal.so.1";

using Loaded = LoadedLibrary<OpenAlLibrary>;

// The static's initialiser runs on the first call only, and C++ makes other threads arriving
// meanwhile wait for it, so no lock is needed here.
const Loaded& Library() {
  static const Loaded loaded = [] {
    Loaded l;
    OpenAlLibrary::Open(kFile, l.functions, l.error);
    return l;
  }();
  return loaded;
}

}  // namespace

bool OpenAlLibrary::Open(const std::string& file, OpenAlLibrary& out, std::string& error) {
  // Success is judged at the end by this string being empty, so text left by the caller would read
  // as a failure.
  error.clear();
  // Never closed: OpenAL Soft keeps threads and atexit handlers of its own.
  void* handle = OpenLibrary(file, "OpenAL library", error);
  if (!handle) return false;
  OpenAlLibrary& a = out;
  // A function added to the struct needs its own line here too: without it the pointer stays null
  // and Open still returns true.
  FindFunction(handle, file, "alBufferData", a.alBufferData, error);
  FindFunction(handle, file, "alDeleteBuffers", a.alDeleteBuffers, error);
  FindFunction(handle, file, "alDeleteSources", a.alDeleteSources, error);
  FindFunction(handle, file, "alDistanceModel", a.alDistanceModel, error);
  FindFunction(handle, file, "alGenBuffers", a.alGenBuffers, error);
  FindFunction(handle, file, "alGenSources", a.alGenSources, error);
  FindFunction(handle, file, "alGetError", a.alGetError, error);
  FindFunction(handle, file, "alGetSourcef", a.alGetSourcef, error);
  FindFunction(handle, file, "alGetSourcei", a.alGetSourcei, error);
  FindFunction(handle, file, "alListenerfv", a.alListenerfv, error);
  FindFunction(handle, file, "alSourcePause", a.alSourcePause, error);
  FindFunction(handle, file, "alSourcePlay", a.alSourcePlay, error);
  FindFunction(handle, file, "alSourceQueueBuffers", a.alSourceQueueBuffers, error);
  FindFunction(handle, file, "alSourceStop", a.alSourceStop, error);
  FindFunction(handle, file, "alSourceUnqueueBuffers", a.alSourceUnqueueBuffers, error);
  FindFunction(handle, file, "alSourcef", a.alSourcef, error);
  FindFunction(handle, file, "alSourcefv", a.alSourcefv, error);
  FindFunction(handle, file, "alSourcei", a.alSourcei, error);
  FindFunction(handle, file, "alcCloseDevice", a.alcCloseDevice, error);
  FindFunction(handle, file, "alcCreateContext", a.alcCreateContext, error);
  FindFunction(handle, file, "alcDestroyContext", a.alcDestroyContext, error);
  FindFunction(handle, file, "alcGetCurrentContext", a.alcGetCurrentContext, error);
  FindFunction(handle, file, "alcGetIntegerv", a.alcGetIntegerv, error);
  FindFunction(handle, file, "alcGetProcAddress", a.alcGetProcAddress, error);
  FindFunction(handle, file, "alcIsExtensionPresent", a.alcIsExtensionPresent, error);
  FindFunction(handle, file, "alcMakeContextCurrent", a.alcMakeContextCurrent, error);
  FindFunction(handle, file, "alcOpenDevice", a.alcOpenDevice, error);
  // One lookup that reports an error fails the whole load, though out may already hold other
  // pointers by then.
  return error.empty();
}

const OpenAlLibrary* OpenAlLibrary::Get(std::string& error) {
  return Library().Get(error);
}

const OpenAlLibrary& Al() {
  const Loaded& loaded = Library();
  if (!loaded.error.empty()) {
    // Only reached by a call made without a mixing device: a fault of ours, not of the machine.
    Log::Error("Audio", "OpenAL called before it was loaded: " + loaded.error);
    std::abort();
  }
  return loaded.functions;
}

}  // namespace engine
