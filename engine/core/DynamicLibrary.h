#pragma once
// Functions of a library opened at run time (dlopen), for the libraries a
// run may never need and so does not link.

#include <dlfcn.h>

#include <string>

namespace engine {

// Opens `file` for good (what it makes may live until the process ends);
// null with `error` saying "no <what> (why)" when it cannot be.
inline void* OpenLibrary(const std::string& file, const char* what, std::string& error) {
  void* handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    const char* why = dlerror();
    error = std::string("no ") + what + " (" + (why ? std::string(why) : file) + ")";
  }
  return handle;
}

// Looks `name` up in `handle` into `out`; the first missing one is said in
// `error` with the file's name.
template <typename F>
bool FindFunction(void* handle, const std::string& file, const char* name, F& out, std::string& error) {
  out = reinterpret_cast<F>(dlsym(handle, name));
  if (!out && error.empty()) error = file + " has no " + name;
  return out != nullptr;
}

// A library's functions found once, or why they could not be.
template <typename Functions>
struct LoadedLibrary {
  Functions functions;
  std::string error;  // empty when every function was found

  // The functions; null with `why` set when the library could not be loaded.
  const Functions* Get(std::string& why) const {
    if (!error.empty()) {
      why = error;
      return nullptr;
    }
    return &functions;
  }
};

}  // namespace engine
