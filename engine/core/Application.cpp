/*
 * Finds the data directory, opens web addresses and passes on the request to quit. OpenURL checks
 * the address first, then hands it to the replacement opener if one is set, else to a spawned
 * xdg-open. The data path and Quit go through the running engine and give an empty string or do
 * nothing without one.
 */
#include "engine/core/Application.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

extern char** environ;

namespace engine {
namespace {
std::function<bool(const std::string&)>& Opener() {
  static std::function<bool(const std::string&)> opener;
  return opener;
}

bool SpawnXdgOpen(const std::string& url) {
  pid_t pid = 0;
  std::string prog = "xdg-open";
  char* argv[] = {prog.data(), const_cast<char*>(url.c_str()), nullptr};
  int rc = posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ);
  // posix_spawnp returns the error number itself. Zero means only that the process was started,
  // not that a page opened.
  if (rc != 0) {
    Log::Warning("Application", "cannot start xdg-open to open " + url);
    return false;
  }
  // Do not wait for the browser; launchers that ended are reaped on the next call.
  static std::vector<pid_t> launched;
  launched.push_back(pid);
  // waitpid gives 0 while a launcher still runs, which keeps it listed. Its pid (now reaped) or -1
  // (nothing to wait for) drops it.
  std::erase_if(launched, [](pid_t p) {
    int status = 0;
    return waitpid(p, &status, WNOHANG) != 0;
  });
  return true;
}
}  // namespace

std::string Application::DefaultDataDir() {
  // A variable that is set but empty counts as unset.
  if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return std::string(x) + "/velorin";
  if (const char* h = std::getenv("HOME"); h && *h) return std::string(h) + "/.local/share/velorin";
  return "./velorin-data";
}

std::string Application::persistentDataPath() {
  return Engine::instance ? Engine::instance->options().dataDir : std::string();
}

bool Application::IsSafeUrl(const std::string& url) {
  std::string rest;
  if (url.rfind("https://", 0) == 0)
    rest = url.substr(8);
  else if (url.rfind("http://", 0) == 0)
    rest = url.substr(7);
  else
    return false;
  if (rest.empty() || rest[0] == '/' || rest[0] == '-') return false;
  // Unsigned, because as a signed char a UTF-8 byte such as 0xC3 would be negative and fail the
  // control character test.
  for (unsigned char c : url)
    if (c <= 0x20 || c == 0x7f) return false;
  return true;
}

bool Application::OpenURL(const std::string& url) {
  if (!IsSafeUrl(url)) {
    Log::Warning("Application", "refused to open '" + url + "': only http and https addresses are opened");
    return false;
  }
  if (Opener()) return Opener()(url);
  return SpawnXdgOpen(url);
}

void Application::SetUrlOpener(std::function<bool(const std::string&)> opener) { Opener() = std::move(opener); }

void Application::Quit() {
  if (Engine::instance) Engine::instance->Quit();
}

}  // namespace engine
