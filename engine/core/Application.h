#pragma once
// The application: where the player's data lives, opening web pages, quitting.

#include <functional>
#include <string>

namespace engine {

class Application {
 public:
  // The data directory of the running engine (settings, logs, screenshots).
  static std::string persistentDataPath();
  // The default data directory: $XDG_DATA_HOME/velorin, else ~/.local/share/velorin.
  static std::string DefaultDataDir();

  // Opens an http or https address in the desktop's browser (xdg-open, given
  // the address as its one argument, never through a shell). Anything else is
  // refused with a warning. Returns whether the browser was asked.
  static bool OpenURL(const std::string& url);
  // Only http:// and https:// addresses with a host and no spaces or
  // control characters pass.
  static bool IsSafeUrl(const std::string& url);
  // Tests replace how an address is opened; nullptr restores xdg-open.
  static void SetUrlOpener(std::function<bool(const std::string&)> opener);

  static void Quit();
};

}  // namespace engine
