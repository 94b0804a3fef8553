#pragma once
// The hub of a gameplay scene. Each location (neighbourhood, shed,
// cafeteria, warehouse, park, game-over scene) holds exactly one, or one of
// its location subclasses. It sets the scene up when the game manager says
// the scene has loaded, plays the arrival and departure cut-scenes, keeps the
// scene's GameplayState, receives the HUD's button presses and every game
// event a location may react to (as virtual hooks a location overrides,
// calling the base first), and turns a capture into a fade to the shed, the
// neighbourhood or the game-over scene.
//
// The controller belongs to its scene and is replaced with it; `instance`
// is the current one.

#include <string>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "engine/core/TypeRegistry.h"
#include "game/core/GameTypes.h"
#include "game/core/GameplayHost.h"
#include "game/core/PuzleNames.h"
#include "game/gameplay/AnimationActionPlayer.h"
#include "game/gameplay/ModeRenderSettings.h"
#include "game/player/PlayerHost.h"
#include "game/ui/HudGameplayHost.h"
#include "game/util/ManagerInstance.h"
#include "game/world/AnimationActionHost.h"

namespace engine {
class TimelinePlayer;
}

namespace velorin {

class UseAnimationAction;
class PuzleItemBehaviour;
class PlayerController;
class SimpleSmoothMouseLook;
class VanSceneBehaviour;

class GamePlayController : public engine::Component,
                           public ManagerInstance<GamePlayController>,
                           public AnimationActionHost,
                           public GameplayHost,
                           public PlayerHost,
                           public HudGameplayHost {
 public:
  const char* typeName() const override { return "GamePlayController"; }

  // Authored.
  GameScene scene = GameScene::BARRIO;
  std::string playlistName = "Game";
  bool logEnabled = false;
  engine::Handle<engine::TimelinePlayer> enterAnimation;  // may be empty
  engine::Handle<engine::TimelinePlayer> leaveAnimation;  // may be empty
  float leaveSceneFadeTime = 2.0f;
  engine::Handle<engine::GameObject> van_gameplay;

  // Set by the skip button; ends the running cut-scene early.
  bool skipIntro = false;
  // The persistent player, its look rig and main camera; set at initialisation.
  engine::Handle<PlayerController> controller;
  engine::Handle<SimpleSmoothMouseLook> gameCamera;
  engine::Handle<engine::Transform> playerCamera;
  // What UpdateFog last gave the renderer and the camera.
  GameplayRenderSettings renderSettings;

  GameplayState gameplayState() const override { return _gameplayState; }
  void SetGameplayState(GameplayState state);

  // Hooks, in slot order. A location override calls the base first.
  void OnInitializeGameplay() override;
  void OnStartTutorial() override;
  void OnFinishTutorial() override;
  void OnFinishSceneTutorial() override;
  void SkipIntro() override;
  virtual void OnPauseGameplay();
  void OnContinueGameplay() override;
  virtual void OnFinalizeGameplay();
  virtual void BeforeLeaveCutScene();
  virtual void AfterLeaveCutScene();
  virtual void BeforeEnterCutScene();
  virtual void AfterEnterCutScene();
  void OnCloseMapSelectionUI() override;
  // The warehouse, where the kart is, leaves it; elsewhere there is none.
  void OnLeaveKart() override;
  void OnSelectMap(engine::GameObject* item) override;
  virtual void OnShowMapSelection();
  virtual void OnCompletePuzlesOnStart();
  virtual void OnUsePuzleItem(PuzleName puzle, bool completeOnInitialize);
  void OnUsePuzleItem(PuzleItemName item) override;
  virtual void OnMakePuzleAction(PuzleName puzle, bool completeOnInitialize);
  void OnDoAnimationAction(UseAnimationAction* action, const AnimationActionData& data) override;
  void OnStartAnimationAction(UseAnimationAction* action) override;
  void OnEndAnimationAction(UseAnimationAction* action) override;
  void OnTakePuzleItem(PuzleItemBehaviour* item) override;
  void OnDropPuzleItem(PuzleItemBehaviour* item) override;
  void OnCloseGameplayScene() override;
  void OnPlayerHide() override;
  void OnPlayerUnHide() override;
  void OnStartGetAttacked() override;
  void OnGetCatched() override;
  virtual void OnGetCatchedCustom();
  virtual void OnArrivingToNewLocation();
  virtual void GameplayEndByPlayer();

  // Button handlers (UI event keys in the router).
  void OnClickInteract() override;        // "interact_clickbutton"
  void OnClickCrawl() override;           // "crawl_clickbutton"
  void OnClickDrop() override;            // "drop_clickbutton"
  void OnClickRechargeWeapon() override;  // "rechargeshoot_clickbutton"
  void ShootTirachinas() override;        // "shoot_clickbutton"
  void OnClickHide() override;            // "hide_clickbutton"
  void OnClickPauseButton() override;     // "pause_clickbutton"
  void OnBackToMenuFromPause() override;  // "pause_backtomenu"

  // The map-selection window chose a destination.
  void OnNewLocationSelected(GameScene destination);
  // Fades to the game-over scene in 1 s.
  void OnGameOver();
  // The fog of the game mode; the distances apply to cut-scenes in EXTREME.
  void UpdateFog(bool forCutScene, float start, float end);
  // UpdateFog with the cut-scene distances.
  void UpdateCutSceneFog(bool forCutScene) override;
  // The start of a new game in its first scene.
  void OnStartGame();
  // The van of this location: the VanSceneBehaviour on van_gameplay.
  VanSceneBehaviour* SceneVan() const;
  // Re-scans the navigation graph of the scene.
  void ScanDelayed();
  // The scene was loaded with the game already lost; only the game-over
  // scene's controller knows what to do, the others log it.
  virtual void InitializeGameOver();

  // Resumable routines.
  engine::Routine LeaveScenarioCutScene(int nextGameScene);
  engine::Routine EnterScenarioCutScene();

  static void Reflect(engine::TypeBuilder<GamePlayController>& t);

  void Awake() override;
  void OnDestroy() override;
  void OnApplicationPause(bool paused) override;
  ~GamePlayController() override;

 protected:
  // A log line when logEnabled.
  void Trace(const std::string& line) const;
  // The member name of the game scene that is loaded.
  std::string CurrentSceneName() const;
  // The player may move, and the look rig look, or neither.
  void SetPlayerFree(bool free);

 private:
  // The slots of the interfaces above, taken and given back together.
  void ClaimSlots();
  void ReleaseSlots();

  GameplayState _gameplayState = GameplayState::Starting;
};

// The game scene that is loaded: the game manager reads it off the active
// scene; without one, the gameplay controller's own, else the neighbourhood.
GameScene LoadedGameScene();

// Registers the gameplay controllers and their records with the registry.
void RegisterGameplayControllerTypes(engine::TypeRegistry& types);

}  // namespace velorin
