#include "game/GameAssets.h"

#include <memory>

#include "engine/core/CoreTypes.h"
#include "game/GameScenes.h"
#include "game/GameTemplates.h"

namespace velorin {

void RegisterGameTypes(engine::TypeRegistry& types) {
  engine::RegisterCoreTypes(types);
  // Each engine module and each game folder adds its registration here.
}

engine::SceneAssets* InstallGameAssets(engine::Engine& engine, const std::string& assetsDir) {
  auto* assets = engine.AddSystem(std::make_unique<engine::SceneAssets>(assetsDir));
  RegisterGameTypes(assets->types());
  assets->LoadProjectSettings();
  return assets;
}

void AddGameAssetChecks(engine::AssetChecker& checker) {
  for (const GameSceneFile& f : GameSceneFiles()) checker.Require(f.path, engine::DocumentKind::Scene);
  for (const char* path : kGameTemplates) checker.Require(path, engine::DocumentKind::Template);
}

}  // namespace velorin
