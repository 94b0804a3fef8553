/*
 * Places the persistent player in two stages. StartPlayerInNewScene picks the start point,
 * switches him off and moves him; the delayed UpdateController switches him on and initialises him
 * for the scene. The choice of start point relies on the gameplay controller, so that must be
 * current, and the shed's capture flag set, before the first stage runs.
 */
#include "game/gameplay/PlayerSceneController.h"

#include "engine/core/Engine.h"
#include "engine/scene/SceneAssets.h"
#include "game/GameTemplates.h"
#include "game/antagonist/WayPointsZoneBehaviour.h"
#include "game/gameplay/GamePlayController.h"
#include "game/gameplay/GameplayControllerCaseta.h"
#include "game/gameplay/VanSceneBehaviour.h"
#include "game/player/PlayerController.h"
#include "game/ui/Joystick.h"

namespace velorin {
namespace {

// Everywhere but the neighbourhood, and the shed after a capture, the
// player has come by van.
bool ArrivesByVan() {
  switch (LoadedGameScene()) {
    case GameScene::BARRIO: return false;
    case GameScene::CASETA: {
      // A null cast, when the current controller is not the shed's, counts as an arrival by van,
      // just as playerTrapped being false does.
      auto* shed = dynamic_cast<GameplayControllerCaseta*>(GamePlayController::instance);
      return !(shed && shed->playerTrapped);
    }
    default: return true;
  }
}

}  // namespace

void PlayerSceneController::Awake() {
  ClaimInstance();
  // The player lives for the whole run; the first gameplay scene makes him.
  if (!PlayerController::instance && !engine::Instantiate(kPlayerTemplate))
    LogError(std::string(kPlayerTemplate) + ": the player could not be made");
}

void PlayerSceneController::OnDestroy() {
  ReleaseInstance();
}

PlayerSceneController::~PlayerSceneController() {
  ReleaseInstance();
}

void PlayerSceneController::StartPlayerInNewScene() {
  controller = PlayerController::instance;
  PlayerController* player = controller.get();
  if (!player) {
    LogWarning("No hay jugador que colocar en la escena");
    return;
  }
  if (ArrivesByVan()) {
    const VanSceneBehaviour* van = GamePlayController::instance ? GamePlayController::instance->SceneVan() : nullptr;
    // The seat replaces the authored start point. Without a van or a seat startPosition keeps its
    // value, so the player is still placed, with a warning.
    if (van && van->playerStartPosition)
      startPosition = van->playerStartPosition;
    else
      LogWarning("La furgoneta de la escena no tiene asiento: el jugador empieza en el punto de inicio");
  }
  engine::GameObject* body = player->gameObject();
  // He is off while he is moved and stays off until UpdateController runs, even when there is no
  // start point to move him to.
  body->SetActive(false);
  if (startPosition) {
    body->transform()->SetPosition(startPosition->position());
    body->transform()->SetForward(startPosition->forward());
  } else {
    LogWarning("La escena no tiene punto de inicio del jugador");
  }
  player->currentZone = startZone;
  if (Joystick::instance) Joystick::instance->Reset();
  // Drops a call still pending from an earlier start, so he is woken once, counted from the latest
  // start.
  CancelInvoke("UpdateController");
  Invoke("UpdateController", kActivationDelay, [this] { UpdateController(); });
}

void PlayerSceneController::UpdateController() {
  PlayerController* player = controller.get();
  // Checked again because the player may have been destroyed during the delay.
  if (!player) return;
  player->gameObject()->SetActive(true);
  player->InitializeOnStartScene();
}

void PlayerSceneController::PreparePlayerForChangeScene() {
  // `controller` is empty until StartPlayerInNewScene has run; until then the current player is
  // used, and with neither nothing happens.
  if (PlayerController* player = controller ? controller.get() : PlayerController::instance) player->OnFinalize();
}

void PlayerSceneController::Reflect(engine::TypeBuilder<PlayerSceneController>& t) {
  t.Field("startPosition", &PlayerSceneController::startPosition).Field("startZone", &PlayerSceneController::startZone);
}

}  // namespace velorin
