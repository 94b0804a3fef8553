/*
 * Ties the game's authored types and named files to the engine. The same registration serves the
 * running game, where InstallGameAssets fills the registry of a new SceneAssets system, and other
 * callers that bring a registry of their own. The asset checks take their scenes and templates
 * from the tables the game itself uses, so a row added there is also required by the checker. The
 * sound bank, the terms table and the models are added as separate named checks.
 */
#include "game/GameAssets.h"

#include <memory>

#include "engine/core/CoreTypes.h"
#include "engine/model/ModelAssetCheck.h"
#include "engine/model/ModelTypes.h"
#include "engine/motion/MotionTypes.h"
#include "engine/navigation/NavigationTypes.h"
#include "engine/physics/PhysicsRegistration.h"
#include "engine/render/RenderTypes.h"
#include "engine/text/TextTypes.h"
#include "engine/ui/UITypes.h"
#include "game/DataFileChecks.h"
#include "game/GameScenes.h"
#include "game/GameTemplates.h"
#include "game/antagonist/RodBehaviour.h"
#include "game/audio/MusicManager.h"
#include "game/core/GameManager.h"
#include "game/core/GameTypes.h"
#include "game/core/PuzleNames.h"
#include "game/core/TransitionManager.h"
#include "game/gameplay/GamePlayController.h"
#include "game/gameplay/GameplayPauseController.h"
#include "game/player/LookTypes.h"
#include "game/player/PlayerController.h"
#include "game/services/AnalyticsManager.h"
#include "game/ui/ControlsWindowController.h"
#include "game/ui/GameUIManager.h"
#include "game/ui/PlayWindowController.h"
#include "game/util/TemplateSpawner.h"
#include "game/world/CameraMoveAnimation.h"
#include "game/world/InteractableItem.h"
#include "game/world/InteractableItemData.h"
#include "game/world/InteractableItemsManager.h"
#include "game/world/UseAnimationAction.h"
#include "game/world/WorldObjectTypes.h"

namespace velorin {

// Fills the registry it is given and keeps nothing itself. A new module needs its call here before
// data files can name its types.
void RegisterGameTypes(engine::TypeRegistry& types) {
  engine::RegisterCoreTypes(types);
  engine::RegisterMotionTypes(types);
  engine::RegisterNavigationTypes(types);
  engine::RegisterRenderTypes(types);
  engine::RegisterPhysicsTypes(types);
  engine::RegisterModelTypes(types);
  engine::RegisterTextTypes(types);
  engine::ui::RegisterUITypes(types);
  // Each engine module and each game folder adds its registration here.
  RegisterGameTypeEnums(types);
  RegisterGameManagerTypes(types);
  RegisterAnalyticsTypes(types);
  RegisterAudioTypes(types);
  RegisterPuzleNameTypes(types);
  RegisterGameplayControllerTypes(types);
  RegisterTransitionTypes(types);
  RegisterMenuTypes(types);
  RegisterEndWindowTypes(types);
  RegisterInteractableDataTypes(types);
  RegisterItemTypes(types);
  RegisterPlayerTypes(types);
  RegisterRodTypes(types);
  RegisterCameraAnimationTypes(types);
  RegisterAnimationActionTypes(types);
  RegisterInteractableTypes(types);
  RegisterWorldObjectTypes(types);
  RegisterLookTypes(types);
  RegisterHudTypes(types);
  RegisterControlsTypes(types);
  RegisterTemplateSpawnerTypes(types);
}

// The engine takes ownership of the system through the unique_ptr; the returned pointer only
// refers to it and must not be deleted. The types go into the system's own registry before the
// project settings are read, and before a caller gets the pointer and could load anything with it.
engine::SceneAssets* InstallGameAssets(engine::Engine& engine, const std::string& assetsDir) {
  auto* assets = engine.AddSystem(std::make_unique<engine::SceneAssets>(assetsDir));
  RegisterGameTypes(assets->types());
  assets->LoadProjectSettings();
  return assets;
}

// Only records what is to be checked. The lambdas capture nothing and get the assets folder as an
// argument when the checker calls them, so they hold no reference that could go stale. They leave
// the report parameter unnamed because their checks need only the folder and the fault list.
void AddGameAssetChecks(engine::AssetChecker& checker) {
  for (const GameSceneFile& f : GameSceneFiles()) checker.Require(f.path, engine::DocumentKind::Scene);
  for (const char* path : kGameTemplates) checker.Require(path, engine::DocumentKind::Template);
  checker.AddCheck("sound bank",
                   [](const std::string& assetsDir, const engine::AssetCheckReport&,
                      std::vector<engine::Fault>& faults) { CheckSoundBank(assetsDir, kSoundBankFile, faults); });
  checker.AddCheck("terms table", [](const std::string& assetsDir, const engine::AssetCheckReport&,
                                     std::vector<engine::Fault>& faults) { CheckTermsTable(assetsDir, faults); });
  checker.AddCheck("models", [](const std::string& assetsDir, const engine::AssetCheckReport&,
                                std::vector<engine::Fault>& faults) { engine::CheckModelAssets(assetsDir, faults); });
}

}  // namespace velorin
