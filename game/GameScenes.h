#pragma once
// The nine scenes by build index, each a data file under assets/scenes/,
// registered with the engine's scene manager.

#include <array>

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

struct GameSceneFile {
  int buildIndex;
  const char* name;
  const char* path;  // relative to the assets folder
};

// Every scene of the build, in build-index order.
const std::array<GameSceneFile, 9>& GameSceneFiles();

// Registers every scene of the game with the engine; each loads its file
// through the engine's SceneAssets system (see InstallGameAssets).
void RegisterGameScenes(engine::Engine& engine);

}  // namespace velorin
