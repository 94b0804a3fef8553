/*
 * Turns the argument list into Options in one pass from left to right and stops at the first
 * argument it cannot accept. Each turn splits an argument at '=' when it can, matches the name in
 * one long chain, and fetches a value through a shared helper, from the same argument or the
 * following one. A repeated option overwrites the earlier one, and a rule that spans two options
 * waits until the loop has ended.
 */
#include "app/CommandLine.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/render/RenderSettings.h"

namespace velorin::app {
namespace {

// The level named `value` (any case), or -1; `names` gets "low, medium, high".
int QualityLevelNamed(const std::string& value, std::string& names) {
  // The cast matters: tolower on a negative char, as in accented letters where char is signed, is
  // undefined behaviour.
  auto lower = [](std::string s) {
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
  };
  const std::vector<engine::QualityLevel> levels = engine::DefaultQualityLevels();
  int found = -1;
  for (std::size_t i = 0; i < levels.size(); ++i) {
    // Appends, so the caller must pass an empty string. The loop runs on after a match because the
    // error messages need the complete list.
    names += (i ? ", " : "") + lower(levels[i].name);
    if (lower(value) == lower(levels[i].name)) found = int(i);
  }
  return found;
}

}  // namespace

// Plain text with no link to the parser: a new option, or a changed default in Options such as
// 1280x720, has to be written here as well.
std::string Usage() {
  return "usage: velorin [options]\n"
         "  --headless          no window and no audio device; fixed 60 Hz clock, as fast as possible\n"
         "  --seconds S         stop after S seconds of game time and exit 0\n"
         "  --seed N            seed every random draw (reproducible runs)\n"
         "  --data-dir DIR      where settings, logs and screenshots go\n"
         "                      (default $XDG_DATA_HOME/velorin, else ~/.local/share/velorin)\n"
         "  --assets DIR        read the game's data files from DIR (default: the build's assets folder)\n"
         "  --check-assets      check every data file, print each fault as FILE: OBJECT PATH: what is wrong;\n"
         "                      exit 1 when there is any, else 0\n"
         "  --bake-navmeshes    rebuild every scene's baked navigation mesh (assets/navmeshes/) and exit;\n"
         "                      run it after changing a scene's static geometry\n"
         "  --play FILE         run the playtest script FILE against the game (docs/playtests.md);\n"
         "                      exit 0 when every line holds, 1 at the first that does not\n"
         "  --log-level LEVEL   debug, info, warning, error or off (default info)\n"
         "  --screenshot FILE   write a PNG of the frame at game time --at (default 0); a headless\n"
         "                      run draws only that frame and ends after it unless --seconds says later\n"
         "  --at S              game time of the screenshot, in seconds\n"
         "  --fps-report        print the median and 99th-percentile frame time at exit\n"
         "                      (a headless run then draws every frame offscreen)\n"
         "  --size WxH          window or offscreen size in pixels (default 1280x720)\n"
         "  --scene NAME        start in this scene instead of the start-up scene: a scene name\n"
         "                      (Barrio, GreyboxYard, ...) or a scene file under the assets folder\n"
         "  --quality LEVEL     draw the whole run at low, medium or high (default: the stored\n"
         "                      graphics setting, else the level chosen for this machine)\n"
         "  --physics-debug     draw the outlines of the physics colliders\n"
         "  --help              show this help\n"
         "  --version           show the version\n";
}

std::string DefaultAssetsDir() {
  return VELORIN_ASSETS_DIR;
}

ParseResult ParseCommandLine(const std::vector<std::string>& args) {
  ParseResult r;
  // Returns a copy of the result with the error set. Options read before the failure are still in
  // it, so a caller must look at the error first.
  auto fail = [&](std::string why) {
    r.error = std::move(why);
    return r;
  };
  bool sawAt = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string arg = args[i];
    std::string value;
    bool inlineValue = false;
    // The rfind at position 0 is a prefix test. Only the first '=' splits, so "--data-dir=a=b"
    // gives the folder "a=b".
    if (auto eq = arg.find('='); arg.rfind("--", 0) == 0 && eq != std::string::npos) {
      value = arg.substr(eq + 1);
      arg = arg.substr(0, eq);
      inlineValue = true;
    }
    // An inline value wins even when empty, so "--seconds=" yields "" and leaves the next argument
    // alone. Otherwise the next argument is taken whatever it looks like, and i moves past it;
    // this lets "--seconds -5" be refused with '-5' in the message.
    auto next = [&](std::string& out) {
      if (inlineValue) {
        out = value;
        return true;
      }
      if (i + 1 >= args.size()) return false;
      out = args[++i];
      return true;
    };
    if (arg == "--headless") {
      r.options.headless = true;
    } else if (arg == "--physics-debug") {
      r.options.physicsDebug = true;
    } else if (arg == "--help" || arg == "-h") {
      r.options.help = true;
    } else if (arg == "--version") {
      r.options.version = true;
    } else if (arg == "--seconds") {
      if (!next(value)) return fail("--seconds needs a number of seconds");
      char* end = nullptr;
      // strtod sets errno on a range error but never clears it, so an old value would make a good
      // number fail.
      errno = 0;
      double s = std::strtod(value.c_str(), &end);
      // An empty value needs its own test, since strtod then stops at the terminator just as after
      // a full read. *end catches "5s", errno catches "1e999", and isfinite catches "inf" and
      // "nan", which strtod accepts. Zero is allowed.
      if (value.empty() || *end || errno || !std::isfinite(s) || s < 0)
        return fail("--seconds: '" + value + "' is not a number of seconds");
      r.options.seconds = s;
    } else if (arg == "--seed") {
      if (!next(value)) return fail("--seed needs a number");
      // Digits only: strtoull alone would take " 5" and wrap "-5" round.
      bool digits = !value.empty() && value.size() <= 20;
      for (char ch : value) digits = digits && ch >= '0' && ch <= '9';
      // The digit test lets through 20 digits, and some of those are too large:
      // 18446744073709551616 is one past the limit and shows up only as a range error in errno.
      errno = 0;
      unsigned long long n = digits ? std::strtoull(value.c_str(), nullptr, 10) : 0;
      if (!digits || errno) return fail("--seed: '" + value + "' is not a whole number from 0 to 18446744073709551615");
      r.options.seed = n;
    } else if (arg == "--data-dir") {
      // An empty folder is refused because an empty dataDir in Options stands for the default
      // folder.
      if (!next(value) || value.empty()) return fail("--data-dir needs a folder");
      r.options.dataDir = value;
    } else if (arg == "--assets") {
      if (!next(value) || value.empty()) return fail("--assets needs a folder");
      r.options.assetsDir = value;
    } else if (arg == "--play") {
      if (!next(value) || value.empty()) return fail("--play needs a playtest file");
      r.options.playScript = value;
    } else if (arg == "--check-assets") {
      r.options.checkAssets = true;
    } else if (arg == "--bake-navmeshes") {
      r.options.bakeNavMeshes = true;
    } else if (arg == "--log-level") {
      if (!next(value)) return fail("--log-level needs a level");
      if (!engine::Log::ParseLevel(value, r.options.logLevel))
        return fail("--log-level: '" + value + "' is not one of debug, info, warning, error, off");
    } else if (arg == "--screenshot") {
      if (!next(value) || value.empty()) return fail("--screenshot needs a file name");
      r.options.screenshot = value;
    } else if (arg == "--at") {
      if (!next(value)) return fail("--at needs a number of seconds");
      char* end = nullptr;
      errno = 0;
      double s = std::strtod(value.c_str(), &end);
      if (value.empty() || *end || errno || !std::isfinite(s) || s < 0)
        return fail("--at: '" + value + "' is not a number of seconds");
      r.options.screenshotAt = s;
      // Kept apart from the time itself, because "--at 0" leaves screenshotAt at its default and
      // could not be told from no --at.
      sawAt = true;
    } else if (arg == "--fps-report") {
      r.options.fpsReport = true;
    } else if (arg == "--size") {
      if (!next(value)) return fail("--size needs a size like 1280x720");
      int w = 0, h = 0;
      char x = 0, extra = 0;
      // Exactly three conversions must succeed: "1280x" fills two, "1280x720" three, and
      // "1280x720p" four, the last one catching trailing text.
      if (std::sscanf(value.c_str(), "%d%c%d%c", &w, &x, &h, &extra) != 3 || (x != 'x' && x != 'X') || w < 16 ||
          h < 16 || w > 16384 || h > 16384)
        return fail("--size: '" + value + "' is not a size like 1280x720 (16 to 16384 pixels a side)");
      r.options.width = w;
      r.options.height = h;
    } else if (arg == "--scene") {
      if (!next(value) || value.empty()) return fail("--scene needs a scene name or file");
      r.options.scene = value;
    } else if (arg == "--quality") {
      std::string names;
      const bool given = next(value);
      // Called before the missing value is reported, because both messages below need the names it
      // collects.
      const int level = QualityLevelNamed(value, names);
      if (!given) return fail("--quality needs a level: one of " + names);
      if (level < 0) return fail("--quality: '" + value + "' is not one of " + names);
      r.options.quality = level;
    } else {
      // Uses args[i] rather than arg, so "--foo=3" is reported as typed and not cut to "--foo".
      return fail("unknown option '" + args[i] + "'");
    }
  }
  // Tested after the loop so that --at may stand before or after --screenshot.
  if (sawAt && r.options.screenshot.empty()) return fail("--at needs --screenshot FILE");
  return r;
}

}  // namespace velorin::app
