#include "game/gameplay/PlayerSceneController.h"

#include "engine/core/Engine.h"
#include "engine/scene/SceneAssets.h"
#include "game/GameTemplates.h"
#include "game/antagonist/WayPointsZoneBehaviour.h"
#include "game/player/PlayerController.h"
#include "game/ui/Joystick.h"

namespace velorin {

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
  // Arriving by van puts the player on the van's seat; the van's seat is not
  // part of the game yet, so every location starts at its start point.
  engine::GameObject* body = player->gameObject();
  body->SetActive(false);
  if (startPosition) {
    body->transform()->SetPosition(startPosition->position());
    body->transform()->SetForward(startPosition->forward());
  } else {
    LogWarning("La escena no tiene punto de inicio del jugador");
  }
  player->currentZone = startZone;
  if (Joystick::instance) Joystick::instance->Reset();
  CancelInvoke("UpdateController");
  Invoke("UpdateController", kActivationDelay, [this] { UpdateController(); });
}

void PlayerSceneController::UpdateController() {
  PlayerController* player = controller.get();
  if (!player) return;
  player->gameObject()->SetActive(true);
  player->InitializeOnStartScene();
}

void PlayerSceneController::PreparePlayerForChangeScene() {
  if (PlayerController* player = controller ? controller.get() : PlayerController::instance) player->OnFinalize();
}

void PlayerSceneController::Reflect(engine::TypeBuilder<PlayerSceneController>& t) {
  t.Field("startPosition", &PlayerSceneController::startPosition).Field("startZone", &PlayerSceneController::startZone);
}

}  // namespace velorin
