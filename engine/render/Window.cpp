/*
 * Opens the window module with dlopen on the first request and has the function it exports build
 * the Window. ModulePath supplies the file name. A load or lookup that fails here reports
 * NoLibrary with a reason; later failures are for the module to report.
 */
#include "engine/render/Window.h"

#include <dlfcn.h>

#include <filesystem>
#include <system_error>

namespace engine {

std::string Window::ModulePath() {
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return kWindowModuleFile;  // left to the loader's search path
  return (exe.parent_path() / kWindowModuleFile).string();
}

std::unique_ptr<Window> Window::Create(const Options& options, Failure* failure, std::string* error) {
  auto fail = [&](const std::string& why) -> std::unique_ptr<Window> {
    if (failure) *failure = Failure::NoLibrary;
    if (error) *error = why;
    return nullptr;
  };
  // Loaded once and never closed: the window's code and SDL stay until the process ends.
  static void* module = nullptr;
  const std::string path = ModulePath();
  // A failed load leaves the handle null, so the next Create tries again. RTLD_NOW makes
  // unresolved symbols fail here rather than at some later call.
  if (!module) module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!module) {
    const char* why = dlerror();
    return fail("cannot load the window module " + path + ": " + (why ? why : "unknown error"));
  }
  auto create = reinterpret_cast<WindowModuleCreate>(dlsym(module, kWindowModuleCreate));
  if (!create) return fail(path + " has no " + kWindowModuleCreate);
  return std::unique_ptr<Window>(create(options, failure, error));
}

}  // namespace engine
