#pragma once
// The nine scenes by build index, registered with the engine's scene manager.

#include "engine/core/Engine.h"

namespace velorin {

enum BuildIndex : int {
  kStartupScene = 0,
  kConfigurationScene = 1,
  kMenuScene = 2,
  kNeighbourhoodScene = 3,
  kShedScene = 4,
  kCafeteriaScene = 5,
  kWarehouseScene = 6,
  kParkScene = 7,
  kGameOverScene = 8,
};

// Registers every scene of the game with the engine.
void RegisterGameScenes(engine::Engine& engine);

}  // namespace velorin
