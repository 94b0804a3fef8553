#pragma once
// The executable's command line.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace velorin::app {

struct Options {
  bool headless = false;
  std::optional<double> seconds;  // stop after this much game time
  std::optional<std::uint64_t> seed;
  std::string dataDir;  // empty: the default data directory
  engine::LogLevel logLevel = engine::LogLevel::Info;
  std::string screenshot;  // PNG written at game time screenshotAt (with or without a window)
  double screenshotAt = 0;
  bool fpsReport = false;  // median and 99th-percentile frame time printed at exit
  int width = 1280, height = 720;
  std::string scene;  // empty: the start-up scene
  // Draw at this quality level (0 Low .. 2 High) for the whole run, whatever
  // the player's stored setting; never stored.
  std::optional<int> quality;
  bool physicsDebug = false;  // draw the outlines of the colliders
  bool help = false;
  bool version = false;
  std::string assetsDir;       // empty: the assets folder the build knows
  bool checkAssets = false;    // check the data files and exit
  bool bakeNavMeshes = false;  // rebake every scene's navigation mesh and exit
  std::string playScript;      // run this playtest script, exit 0 when it passes
};

struct ParseResult {
  Options options;
  std::string error;  // empty when the line was understood
};

ParseResult ParseCommandLine(const std::vector<std::string>& args);
std::string Usage();
// The assets folder of this build (the source tree's assets/).
std::string DefaultAssetsDir();

}  // namespace velorin::app
