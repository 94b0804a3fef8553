#pragma once
// The nine scenes by build index, each a data file under assets/scenes/,
// registered with the engine's scene manager. This table is the one place
// where a GameScene meets its build index.

#include <array>
#include <optional>

#include "engine/core/Engine.h"
#include "game/core/GameTypes.h"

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
  const char* path;                // relative to the assets folder
  std::optional<GameScene> scene;  // empty: start-up and configuration
};

// Every scene of the build, in build-index order.
const std::array<GameSceneFile, 9>& GameSceneFiles();

// The build index of a game scene; -1 for a value outside the enumeration.
int BuildIndexOf(GameScene scene);
// The game scene at a build index; empty for start-up, configuration and
// indices outside the build.
std::optional<GameScene> GameSceneAt(int buildIndex);

// Registers every scene of the game with the engine; each loads its file
// through the engine's SceneAssets system (see InstallGameAssets).
void RegisterGameScenes(engine::Engine& engine);

}  // namespace velorin
