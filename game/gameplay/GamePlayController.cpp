/*
 * Drives a gameplay scene from arrival to departure. OnInitializeGameplay chooses between a new
 * game, an arrival from another scene and a lost game; an arrival runs EnterScenarioCutScene,
 * which ends by setting the state to Playing. Departure by van goes through LeaveScenarioCutScene
 * and capture through OnGetCatched, and both reach the GameManager by way of ChangeScene. Two
 * shared fields tie the steps together: _gameplayState tells the closing hook whether the scene
 * still has to be finalised, and skipIntro cuts a running timeline short. The hooks test the
 * managers before using them.
 */
#include "game/gameplay/GamePlayController.h"

#include "engine/audio/AudioManager.h"
#include "engine/core/Engine.h"
#include "engine/motion/TimelinePlayer.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/render/Camera.h"
#include "game/GameScenes.h"
#include "game/antagonist/RodBehaviour.h"
#include "game/antagonist/RodSceneController.h"
#include "game/audio/MusicManager.h"
#include "game/core/CaptureRules.h"
#include "game/core/GameEvents.h"
#include "game/core/GameManager.h"
#include "game/core/TransitionManager.h"
#include "game/gameplay/AnimationActionPlayer.h"
#include "game/gameplay/GameplayControllerCaseta.h"
#include "game/gameplay/GameplayControllerGameOver1.h"
#include "game/gameplay/GameplayControllerNeighborhood.h"
#include "game/gameplay/GameplayPauseController.h"
#include "game/gameplay/ItemHolderSceneController.h"
#include "game/gameplay/PlayerSceneController.h"
#include "game/gameplay/VanSceneBehaviour.h"
#include "game/player/HiddingPlaceBehaviour.h"
#include "game/player/PlayerController.h"
#include "game/player/PlayerInteraction.h"
#include "game/player/SimpleSmoothMouseLook.h"
#include "game/services/AnalyticsManager.h"
#include "game/ui/GameUIManager.h"
#include "game/ui/MessagesManager.h"
#include "game/world/CameraMoveAnimation.h"
#include "game/world/InteractableItem.h"
#include "game/world/InteractableItemsManager.h"
#include "game/world/ItemHolderBehaviour.h"
#include "game/world/PuzleItemBehaviour.h"
#include "game/world/UseAnimationAction.h"

namespace velorin {
namespace {

constexpr float kCaptureFadeTime = 1.0f;
constexpr float kBackToMenuFadeTime = 0.5f;
// In the shed: caught there and sent back skips into the arrival timeline;
// arriving by van plays only its first part.
constexpr double kShedCaughtAgainStart = 5.0;
constexpr float kShedArrivalWait = 3.25f;

GameUIManager* Hud() {
  return GameUIManager::instance;
}

void ForceHideMessage() {
  if (MessagesManager::instance) MessagesManager::instance->ForceHideMessage();
}

// NORMAL stands in when there is no GameManager; both the fog and the number of lives follow this
// choice.
GameMode SelectedMode() {
  return GameManager::instance ? GameManager::instance->selectedGameMode : GameMode::NORMAL;
}

int PreviousScene() {
  return TransitionManager::instance ? TransitionManager::instance->previousScene : 0;
}

// The scene's item holders, emptied for this visit.
std::vector<ItemHolderBehaviour*> CollectItemHolders() {
  ItemHolderSceneController* holders = ItemHolderSceneController::instance;
  // The warning and the empty list let OnInitializeGameplay carry on, with no holder to put an
  // item in.
  if (!holders) {
    engine::Log::Warning("GamePlayController",
                         "No hay ItemHolderSceneController en la escena: ningún objeto se coloca");
    return {};
  }
  holders->Initialize();
  return holders->Holders();
}

// The rig is switched back on through the same static instance, so it must stay registered while
// its object is inactive.
void SetLookRigActive(bool active) {
  if (SimpleSmoothMouseLook::instance) SimpleSmoothMouseLook::instance->gameObject()->SetActive(active);
}

void InitializeLook() {
  if (SimpleSmoothMouseLook* look = SimpleSmoothMouseLook::instance) {
    look->Initialize();
    // Set after Initialize, so looking is allowed whatever Initialize leaves behind.
    look->canLook = true;
  }
}

// Without a GameManager the request ends in a warning and the player stays in the present scene.
void ChangeScene(int buildIndex, float fadeTime) {
  if (!GameManager::instance) {
    engine::Log::Warning("GamePlayController", engine::Str("No hay GameManager para cambiar a la escena ", buildIndex));
    return;
  }
  GameManager::instance->OnChangeGameplayScene(buildIndex, fadeTime);
}

}  // namespace

void GamePlayController::Reflect(engine::TypeBuilder<GamePlayController>& t) {
  t.Field("scene", &GamePlayController::scene)
      .Field("playlistName", &GamePlayController::playlistName, std::string("Game"))
      .Field("logEnabled", &GamePlayController::logEnabled)
      .Field("enterAnimation", &GamePlayController::enterAnimation)
      .Field("leaveAnimation", &GamePlayController::leaveAnimation)
      .Field("leaveSceneFadeTime", &GamePlayController::leaveSceneFadeTime, 2.0f)
      .Field("van_gameplay", &GamePlayController::van_gameplay);
}

void GamePlayController::Awake() {
  ClaimSlots();
}

void GamePlayController::OnDestroy() {
  ReleaseSlots();
}

// Releases again in case the object goes without OnDestroy having run, so releasing a slot twice
// must do no harm.
GamePlayController::~GamePlayController() {
  ReleaseSlots();
}

// Pairs one for one with ReleaseSlots. A slot claimed here but not released there could go on
// pointing at a destroyed controller.
void GamePlayController::ClaimSlots() {
  ClaimInstance();
  ClaimHost();
  ClaimGameplayHost();
  ClaimPlayerHost();
  ClaimHudGameplayHost();
}

void GamePlayController::ReleaseSlots() {
  ReleaseInstance();
  ReleaseHost();
  ReleaseGameplayHost();
  ReleasePlayerHost();
  ReleaseHudGameplayHost();
}

void GamePlayController::Trace(const std::string& line) const {
  if (logEnabled) LogInfo(line);
}

// The GameManager's answer comes first, then the scene authored on the current controller, then
// BARRIO when neither exists.
GameScene LoadedGameScene() {
  if (GameManager::instance) return GameManager::instance->CurrentScene();
  return GamePlayController::instance ? GamePlayController::instance->scene : GameScene::BARRIO;
}

std::string GamePlayController::CurrentSceneName() const {
  GameScene current = GameManager::instance ? GameManager::instance->CurrentScene() : scene;
  return std::string(ToString(current));
}

// Null when the scene has no van object or the object lacks the behaviour, so callers must test
// the result.
VanSceneBehaviour* GamePlayController::SceneVan() const {
  return van_gameplay ? van_gameplay->GetComponent<VanSceneBehaviour>() : nullptr;
}

// Works on the handles that OnInitializeGameplay fills; an empty one is passed over.
void GamePlayController::SetPlayerFree(bool free) {
  if (controller) controller->canMove = free;
  if (gameCamera) gameCamera->canLook = free;
}

void GamePlayController::SetGameplayState(GameplayState state) {
  _gameplayState = state;
}

// --- Hooks ------------------------------------------------------------------

void GamePlayController::OnInitializeGameplay() {
  // Runs before the player handle is taken, which is why UpdateFog can fall back on
  // PlayerController::instance.
  UpdateFog(false, kCutSceneFogStart, kCutSceneFogEnd);
  controller = PlayerController::instance;
  if (controller) playerCamera = controller->mainCam;
  gameCamera = SimpleSmoothMouseLook::instance;
  std::vector<ItemHolderBehaviour*> itemHolders = CollectItemHolders();
  InteractableItemsManager* items = InteractableItemsManager::instance;
  // A previous scene above the menu's index means the player comes from another gameplay scene.
  // Coming from the menu itself, where the two are equal, takes the other branch and starts a new
  // game.
  if (PreviousScene() > kMenuScene) {
    if (items) items->Initialize(scene, itemHolders, false);
    if (GameManager::instance && GameManager::instance->gameover) {
      // Only the game-over scene is loaded with the game already lost.
      InitializeGameOver();
      return;
    }
    if (MusicManager::instance) MusicManager::instance->OnStartGameplayMusic(playlistName);
    // Starts the arrival routine without waiting for its end, so the puzzles may be completed
    // while the timeline is still playing.
    OnArrivingToNewLocation();
    OnCompletePuzlesOnStart();
  } else {
    if (items) items->Initialize(scene, itemHolders, true);
    // A new game has no arrival cut scene, so the HUD is set up here; on other arrivals
    // AfterEnterCutScene does it.
    if (Hud()) Hud()->Initialize();
    OnStartGame();
  }
  Trace("OnInitializeGameplay");
}

void GamePlayController::InitializeGameOver() {
  LogWarning("La partida ha terminado pero esta escena no es la de fin de partida");
}

void GamePlayController::OnStartTutorial() {}

void GamePlayController::OnFinishTutorial() {
  if (AnalyticsManager::instance) AnalyticsManager::instance->OnCompleteTutorial();
}

void GamePlayController::OnFinishSceneTutorial() {}

void GamePlayController::SkipIntro() {
  if (Hud()) Hud()->OnSkipIntro();
  // The wait loops of both cut-scene routines test this flag once a frame. It is cleared when the
  // cut scene has finished, so that one skip does not cut the next one short.
  skipIntro = true;
}

void GamePlayController::OnPauseGameplay() {
  Trace("OnPauseGameplay");
  if (GameplayPauseController::instance) GameplayPauseController::instance->OnPaused();
}

void GamePlayController::OnContinueGameplay() {
  Trace("OnContinueGameplay");
  if (GameplayPauseController::instance) GameplayPauseController::instance->OnContinue();
}

// Has to run before the scene is left. It is reached from the van departure, from the player
// ending the game, and from OnCloseGameplayScene after a capture.
void GamePlayController::OnFinalizeGameplay() {
  Trace("OnFinalizeGameplay");
  if (PlayerSceneController::instance) PlayerSceneController::instance->PreparePlayerForChangeScene();
  if (RodSceneController::instance) RodSceneController::instance->PrepareRodForChangeScene();
  if (InteractableItemsManager::instance) InteractableItemsManager::instance->FinishGameplayScene();
}

void GamePlayController::BeforeLeaveCutScene() {
  Trace("Before leave cut scene - " + CurrentSceneName());
  // Set to Ending so that OnCloseGameplayScene does not finalise the scene a second time.
  SetGameplayState(GameplayState::Ending);
  OnFinalizeGameplay();
  if (Hud()) {
    Hud()->HideGameUI();
    Hud()->ShowSkipButton();
  }
  if (VanSceneBehaviour* van = SceneVan()) van->CloseDoorsBeforeLeaving();
  SetPlayerFree(false);
  SetLookRigActive(false);
}

void GamePlayController::AfterLeaveCutScene() {
  Trace("After leave cut scene - " + CurrentSceneName());
  if (Hud()) Hud()->HideSkipButton();
  skipIntro = false;
}

void GamePlayController::BeforeEnterCutScene() {
  Trace("Before enter cut scene - " + CurrentSceneName());
  SetLookRigActive(false);
  SetGameplayState(GameplayState::Starting);
  if (Hud()) Hud()->ShowSkipButton();
}

// The look rig becomes active first but is initialised only after the player has been started in
// the scene. Playing is set last, when Rod, player, HUD and view have all been through their
// set-up.
void GamePlayController::AfterEnterCutScene() {
  Trace("After enter cut scene - " + CurrentSceneName());
  SetLookRigActive(true);
  if (RodSceneController::instance) RodSceneController::instance->StartRodInNewScene();
  if (PlayerSceneController::instance) PlayerSceneController::instance->StartPlayerInNewScene();
  if (Hud()) Hud()->Initialize();
  skipIntro = false;
  if (Hud()) Hud()->HideSkipButton();
  InitializeLook();
  SetGameplayState(GameplayState::Playing);
}

void GamePlayController::OnCloseMapSelectionUI() {
  SetPlayerFree(true);
  if (Hud()) Hud()->OnCloseMapSelectionUI();
}

void GamePlayController::OnSelectMap(engine::GameObject* item) {
  if (Hud()) Hud()->OnSelectMap(item);
}

// Holds the player still while the map is open; OnCloseMapSelectionUI gives movement and look
// back.
void GamePlayController::OnShowMapSelection() {
  SetPlayerFree(false);
  if (Hud()) Hud()->OnShowMapSelectionUI();
}

void GamePlayController::OnCompletePuzlesOnStart() {}

void GamePlayController::OnLeaveKart() {
  LogInfo("OnLeaveKart: no kart in this location");
}

void GamePlayController::OnUsePuzleItem(PuzleName puzle, bool completeOnInitialize) {
  Trace(engine::Str("On use item in puzle ", ToString(puzle)));
  // A puzzle completed while the scene is being set up must not use up what the player is holding.
  if (!completeOnInitialize && controller) controller->OnUseCurrentItem();
}

// Items other than the two keys are just traced. LLAVE_GUARDA, for example, is passed on as
// GUARD_ROOM_OPEN with false, so the key in hand is used.
void GamePlayController::OnUsePuzleItem(PuzleItemName item) {
  Trace(engine::Str("On use item ", ToString(item)));
  // The keys of the two locked doors stand for the puzzles they open.
  if (item == PuzleItemName::LLAVE_ALMACEN_CAFETERIA)
    OnUsePuzleItem(PuzleName::ABRIR_GARAJE_CAFETERIA, false);
  else if (item == PuzleItemName::LLAVE_GUARDA)
    OnUsePuzleItem(PuzleName::GUARD_ROOM_OPEN, false);
}

void GamePlayController::OnMakePuzleAction(PuzleName puzle, bool completeOnInitialize) {
  Trace(engine::Str("On make puzle action ", ToString(puzle)));
  // With completeOnInitialize true the map is not opened, so a puzzle restored at the start does
  // not freeze the player.
  if (puzle == PuzleName::READ_MAP && !completeOnInitialize) {
    // Rod is after the player: the van's map stays shut.
    if (controller && controller->knowFollowedByEnemie) {
      if (MessagesManager::instance) MessagesManager::instance->ShowLocalizedMessage("message_rodnear", 8);
      return;
    }
    OnShowMapSelection();
  }
}

void GamePlayController::OnDoAnimationAction(UseAnimationAction* action, const AnimationActionData& data) {
  Trace("OnDoAnimationAction");
  auto* player = GetComponent<AnimationActionPlayer>();
  // Added on first use and found again by later passages, so a scene does not need to author it.
  if (!player) player = gameObject()->AddComponent<AnimationActionPlayer>();
  player->logEnabled = logEnabled;
  // Started here, under the hook's name, so the passage stops with the scene's controller.
  StartCoroutine("DoAnimationAction", player->Play(action, data, {controller, gameCamera, playerCamera}));
}

void GamePlayController::OnStartAnimationAction(UseAnimationAction* /*action*/) {}

void GamePlayController::OnEndAnimationAction(UseAnimationAction* /*action*/) {}

void GamePlayController::OnTakePuzleItem(PuzleItemBehaviour* /*item*/) {}

void GamePlayController::OnDropPuzleItem(PuzleItemBehaviour* item) {
  // A null item still raises the event, with a default-built ItemEvent, so listeners must cope
  // with that.
  ItemEvent dropped;
  if (item) dropped = {item->itemName, item->gameObject()};
  GameEvents::Of(engine()).itemDropped.Invoke(dropped);
}

// Leaving from the pause window while Playing skips this step too, because GameplayEndByPlayer has
// already finalised the scene.
void GamePlayController::OnCloseGameplayScene() {
  // A departure by van has already finalised the scene.
  if (_gameplayState == GameplayState::GameOver || _gameplayState == GameplayState::Catched) OnFinalizeGameplay();
  if (engine::AudioManager::instance) engine::AudioManager::instance->StopAllSounds();
  if (Hud()) Hud()->OnGameplaySceneClosed();
  if (InteractableItemsManager::instance) InteractableItemsManager::instance->OnGameplaySceneClosed();
}

void GamePlayController::OnPlayerHide() {
  GameEvents::Of(engine()).playerHidden.Invoke();
}

void GamePlayController::OnPlayerUnHide() {
  GameEvents::Of(engine()).playerOut.Invoke();
}

// Opens the capture but does not count it; OnGetCatched does that. The event goes out last, so its
// listeners find the player already stopped and empty-handed.
void GamePlayController::OnStartGetAttacked() {
  if (controller) {
    controller->canMove = false;
    controller->DropItem();
  }
  if (CameraMoveAnimation::instance) CameraMoveAnimation::instance->SetAnimationState(false);
  if (engine::AudioManager::instance) engine::AudioManager::instance->PlaySound2D("player_scream");
  GameEvents::Of(engine()).captureBegun.Invoke();
}

void GamePlayController::OnGetCatched() {
  GameManager* gm = GameManager::instance;
  if (!gm) {
    LogWarning("No hay GameManager: la captura no se cuenta");
    return;
  }
  // Comes before the lives are compared, because usedLifesAmount is read straight afterwards and
  // has to take this capture into account.
  gm->OnPlayerCatched();
  if (LivesRunOut(gm->totalLifeAmount, gm->usedLifesAmount)) {
    gm->OnGameOver();
    // The state is set before the scene change is asked for, so that OnCloseGameplayScene sees
    // GameOver or Catched and finalises the scene.
    SetGameplayState(GameplayState::GameOver);
    OnGameOver();
  } else {
    SetGameplayState(GameplayState::Catched);
    OnGetCatchedCustom();
  }
}

// A player with lives left is sent to the shed. If the capture happened in the shed itself, the
// arrival timeline there starts at 5 s.
void GamePlayController::OnGetCatchedCustom() {
  int shed =
      GameManager::instance ? GameManager::instance->GetSceneID(GameScene::CASETA) : BuildIndexOf(GameScene::CASETA);
  ChangeScene(shed, kCaptureFadeTime);
}

void GamePlayController::OnArrivingToNewLocation() {
  StartCoroutine("EnterScenarioCutScene", EnterScenarioCutScene());
}

// Leaves _gameplayState as it is, so the caller has to see to the change of scene.
void GamePlayController::GameplayEndByPlayer() {
  if (Hud()) Hud()->OnGamePlayEndByPlayer();
  OnFinalizeGameplay();
  ForceHideMessage();
}

// --- Buttons ------------------------------------------------------------------

void GamePlayController::OnClickInteract() {
  PlayerInteraction* interaction = PlayerInteraction::instance;
  if (interaction && interaction->hasInteraction && interaction->currentInteractionItem)
    interaction->currentInteractionItem->Interact();
}

void GamePlayController::OnClickCrawl() {
  if (controller) controller->SwitchStandUp();
  // Comes after the switch, so the sprite is refreshed from the new stance.
  if (Hud()) Hud()->UpdateStandupSprite();
}

void GamePlayController::OnClickDrop() {
  if (controller) controller->DropItem();
}

void GamePlayController::OnClickRechargeWeapon() {}

void GamePlayController::ShootTirachinas() {
  if (controller) controller->Shoot();
}

void GamePlayController::OnClickHide() {
  PlayerController* player = controller.get();
  if (!player) return;
  HiddingPlaceBehaviour* place = player->currentHiddingPlace.get();
  bool rodAttacking = RodBehaviour::instance && RodBehaviour::instance->state == RodState::ATTACK;
  // While the player is hidden or Rod is attacking, the button can only bring the player out.
  // Someone standing beside a free place during an attack gets no response, since isHiddenHere is
  // false.
  if (player->isHidden || rodAttacking) {
    if (place && place->isHiddenHere) place->OnExitHide();
  } else if (place) {
    place->OnHide();
  }
}

void GamePlayController::OnClickPauseButton() {
  if (GameplayPauseController::instance)
    GameplayPauseController::instance->OnPaused();
  else
    LogWarning("No hay ventana de pausa en esta escena");
}

// The scene is finalised before the fade starts. The fade is asked of the TransitionManager
// directly, not through ChangeScene, so OnChangeGameplayScene is not called for the menu.
void GamePlayController::OnBackToMenuFromPause() {
  if (GameplayPauseController::instance) GameplayPauseController::instance->BackToMenu();
  GameplayEndByPlayer();
  if (AnalyticsManager::instance) AnalyticsManager::instance->OnLeaveGame();
  if (TransitionManager::instance)
    TransitionManager::instance->FadeOut(kMenuScene, kBackToMenuFadeTime);
  else
    LogWarning("No hay TransitionManager para volver al menú");
}

// --- Other operations -----------------------------------------------------------

void GamePlayController::OnNewLocationSelected(GameScene destination) {
  int buildIndex = GameManager::instance ? GameManager::instance->GetSceneID(destination) : BuildIndexOf(destination);
  // A negative index stands for no usable scene. Returning here, before the routine starts, leaves
  // the present scene playing and not finalised.
  if (buildIndex < 0) return;
  StartCoroutine("LeaveScenarioCutScene", LeaveScenarioCutScene(buildIndex));
}

void GamePlayController::OnGameOver() {
  ChangeScene(kGameOverScene, kCaptureFadeTime);
}

void GamePlayController::UpdateFog(bool forCutScene, float start, float end) {
  // Kept in the field as well as applied, so the controller holds the settings last asked for.
  renderSettings = ModeRenderSettings(SelectedMode(), forCutScene, start, end);
  // The persistent player's camera, also before this scene has taken the player.
  PlayerController* player = controller ? controller.get() : PlayerController::instance;
  // Stays null when there is no player, main camera or camera component, and is passed on like
  // that, so ApplyRenderSettings has to accept null.
  engine::Camera* camera = nullptr;
  if (player && player->mainCam) camera = player->mainCam->gameObject()->GetComponentInChildren<engine::Camera>(true);
  ApplyRenderSettings(engine(), renderSettings, camera);
}

void GamePlayController::UpdateCutSceneFog(bool forCutScene) {
  UpdateFog(forCutScene, kCutSceneFogStart, kCutSceneFogEnd);
}

// The path for a new game, with no cut scene. The player is initialised first, because the start
// position, the view and the fog all depend on it.
void GamePlayController::OnStartGame() {
  Trace("On Start Game");
  if (MusicManager::instance) MusicManager::instance->OnStartGameplayMusic(playlistName);
  if (controller) controller->InitializeOnStartGame();
  if (PlayerSceneController::instance) PlayerSceneController::instance->StartPlayerInNewScene();
  // The menu switched the view off when the last game ended; a new game needs it back.
  SetLookRigActive(true);
  InitializeLook();
  UpdateFog(false, kCutSceneFogStart, kCutSceneFogEnd);  // a new game's player, and so its camera, exists only now
  if (AnalyticsManager::instance) AnalyticsManager::instance->OnStartGame();
  // Sets the limit that OnGetCatched later compares with the lives used.
  if (GameManager::instance) GameManager::instance->totalLifeAmount = LivesForMode(SelectedMode());
}

// Scans at once; any delay is up to the caller.
void GamePlayController::ScanDelayed() {
  for (engine::NavMeshSurface* surface : engine().FindObjectsOfType<engine::NavMeshSurface>()) surface->Rescan();
}

// --- Routines -------------------------------------------------------------------

engine::Routine GamePlayController::EnterScenarioCutScene() {
  // Without a timeline the two halves of the arrival run back to back, so the scene still reaches
  // Playing.
  BeforeEnterCutScene();
  // Held as a handle and tested after each wait, because the timeline may be destroyed between
  // frames.
  engine::Handle<engine::TimelinePlayer> timeline = enterAnimation;
  if (!timeline) {
    AfterEnterCutScene();
    co_return;
  }
  timeline->gameObject()->SetActive(true);
  double waitTime = timeline->duration();
  // The shed has three cases. Caught there and sent back, the timeline starts at 5 s; caught
  // elsewhere, it plays from the beginning to its end; not caught, it plays from the beginning and
  // is cut at 3.25 s.
  if (scene == GameScene::CASETA && GameManager::instance) {
    GameManager* gm = GameManager::instance;
    if (gm->playerCatched && PreviousScene() == gm->GetSceneID(GameScene::CASETA))
      timeline->SetTime(kShedCaughtAgainStart);
    if (!gm->playerCatched) waitTime = kShedArrivalWait;
  }
  timeline->Play();
  while (timeline && timeline->isPlaying() && timeline->time() < waitTime && !skipIntro) co_await engine::NextFrame{};
  if (timeline) {
    // Jumps just past the end, for example to 9.05 s on a 9 s timeline, and evaluates there. A
    // timeline that was skipped or cut at 3.25 s so leaves its objects in the same final pose as
    // one played through.
    timeline->SetTime(timeline->duration() + 0.05);
    timeline->Evaluate();
  }
  // Lets a frame pass in the final pose before the timeline's object is switched off.
  co_await engine::NextFrame{};
  if (timeline) timeline->gameObject()->SetActive(false);
  AfterEnterCutScene();
}

engine::Routine GamePlayController::LeaveScenarioCutScene(int nextGameScene) {
  BeforeLeaveCutScene();
  engine::Handle<engine::TimelinePlayer> timeline = leaveAnimation;
  if (!timeline) {
    // With nothing to play, the fade begins straight after the preparations.
    ChangeScene(nextGameScene, leaveSceneFadeTime);
    co_return;
  }
  timeline->gameObject()->SetActive(true);
  timeline->Play();
  // A 10 s timeline with a 2 s fade waits until 8 s. If the fade is longer than the timeline the
  // value is negative, the loop does not wait, and the fade starts at once.
  double waitTime = timeline->duration() - leaveSceneFadeTime;
  while (timeline && timeline->isPlaying() && timeline->time() < waitTime && !skipIntro) co_await engine::NextFrame{};
  // The last leaveSceneFadeTime seconds of the timeline play under the fade.
  ChangeScene(nextGameScene, leaveSceneFadeTime);
  // Keeps the timeline's object active until the fade has had its full time, so it is not switched
  // off in view.
  co_await engine::WaitSeconds{leaveSceneFadeTime};
  if (timeline) timeline->gameObject()->SetActive(false);
  AfterLeaveCutScene();
}

// --- Engine callbacks -------------------------------------------------------------

void GamePlayController::OnApplicationPause(bool paused) {
  // Coming back to the application does not resume play; the player has to leave the pause window.
  if (!paused) return;
  TransitionManager* transitions = TransitionManager::instance;
  // A transition under way is left alone, and without a TransitionManager the loaded scene cannot
  // be told, so neither case pauses.
  if (!transitions || transitions->loading) return;
  // Up to and including the menu's index there is no game to pause.
  if (transitions->currentLoadedScene.buildIndex <= kMenuScene) return;
  OnPauseGameplay();
}

}  // namespace velorin

namespace velorin {

// The scene-specific controllers are registered next to the general one, each under a string equal
// to its C++ type name. AnimationActionData goes in as a record, since it is plain data and not a
// component.
void RegisterGameplayControllerTypes(engine::TypeRegistry& types) {
  types.RegisterRecord<AnimationActionData>("AnimationActionData");
  types.RegisterComponent<GamePlayController>("GamePlayController");
  types.RegisterComponent<GameplayControllerCaseta>("GameplayControllerCaseta");
  types.RegisterComponent<GameplayControllerGameOver1>("GameplayControllerGameOver1");
  types.RegisterComponent<GameplayControllerNeighborhood>("GameplayControllerNeighborhood");
  types.RegisterComponent<PlayerSceneController>("PlayerSceneController");
  types.RegisterComponent<ItemHolderSceneController>("ItemHolderSceneController");
  types.RegisterComponent<VanSceneBehaviour>("VanSceneBehaviour");
}

}  // namespace velorin
