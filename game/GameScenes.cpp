/*
 * Holds the table of scenes and answers lookups in both directions between a game scene and its
 * build index. Both lookups search by field, so they do not depend on the order of the rows.
 * Registration walks the same table, which keeps the engine's indices and the lookups in step.
 */
#include "game/GameScenes.h"

#include "engine/scene/SceneAssets.h"

namespace velorin {

// The array is static, so the returned reference stays valid for the whole run.
const std::array<GameSceneFile, 9>& GameSceneFiles() {
  static constexpr std::array<GameSceneFile, 9> kFiles = {{
      {kStartupScene, "Startup", "scenes/Startup.json", std::nullopt},
      {kConfigurationScene, "Configuration", "scenes/Configuration.json", std::nullopt},
      {kMenuScene, "Menu", "scenes/Menu.json", GameScene::MENU},
      {kNeighbourhoodScene, "Barrio", "scenes/Barrio.json", GameScene::BARRIO},
      {kShedScene, "Caseta", "scenes/Caseta.json", GameScene::CASETA},
      {kCafeteriaScene, "Cafeteria", "scenes/Cafeteria.json", GameScene::CAFETERIA},
      {kWarehouseScene, "Almacen", "scenes/Almacen.json", GameScene::ALMACEN},
      {kParkScene, "Parque", "scenes/Parque.json", GameScene::PARQUE},
      {kGameOverScene, "GameOver1", "scenes/GameOver1.json", GameScene::GAMEOVER1},
  }};
  return kFiles;
}

// Rows without a game scene cannot match, since an empty optional never equals a value.
int BuildIndexOf(GameScene scene) {
  for (const GameSceneFile& f : GameSceneFiles())
    if (f.scene == scene) return f.buildIndex;
  return -1;
}

// An empty result has two meanings: index 0 or 1 is found but has no game scene, while index 9 is
// not in the table at all.
std::optional<GameScene> GameSceneAt(int buildIndex) {
  for (const GameSceneFile& f : GameSceneFiles())
    if (f.buildIndex == buildIndex) return f.scene;
  return std::nullopt;
}

void RegisterGameScenes(engine::Engine& engine) {
  for (const GameSceneFile& f : GameSceneFiles())
    engine.scenes().Register(f.buildIndex, f.name, engine::SceneFileBuilder(f.path));
}

}  // namespace velorin
