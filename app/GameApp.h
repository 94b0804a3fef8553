#pragma once
// Builds the engine and the game from the options and runs the main loop.

#include "app/CommandLine.h"

namespace velorin::app {

// Returns the process exit code.
int RunGame(const Options& options);

}  // namespace velorin::app
