#include "game/GameScenes.h"

#include "engine/scene/SceneAssets.h"

namespace velorin {

const std::array<GameSceneFile, 9>& GameSceneFiles() {
  static constexpr std::array<GameSceneFile, 9> kFiles = {{
      {kStartupScene, "Startup", "scenes/Startup.json"},
      {kConfigurationScene, "Configuration", "scenes/Configuration.json"},
      {kMenuScene, "Menu", "scenes/Menu.json"},
      {kNeighbourhoodScene, "Barrio", "scenes/Barrio.json"},
      {kShedScene, "Caseta", "scenes/Caseta.json"},
      {kCafeteriaScene, "Cafeteria", "scenes/Cafeteria.json"},
      {kWarehouseScene, "Almacen", "scenes/Almacen.json"},
      {kParkScene, "Parque", "scenes/Parque.json"},
      {kGameOverScene, "GameOver1", "scenes/GameOver1.json"},
  }};
  return kFiles;
}

void RegisterGameScenes(engine::Engine& engine) {
  for (const GameSceneFile& f : GameSceneFiles())
    engine.scenes().Register(f.buildIndex, f.name, engine::SceneFileBuilder(f.path));
}

}  // namespace velorin
