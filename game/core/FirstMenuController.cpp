/*
 * Forwards the play button to the game manager and keeps itself reachable as the menu's instance
 * while it lives.
 */
#include "game/core/FirstMenuController.h"

#include "game/core/GameManager.h"

namespace velorin {

void FirstMenuController::Awake() {
  ClaimInstance();
}

void FirstMenuController::OnDestroy() {
  ReleaseInstance();
}

FirstMenuController::~FirstMenuController() {
  ReleaseInstance();
}

void FirstMenuController::OnLoadGame() {
  // Without a game manager the click is logged and nothing loads.
  if (!GameManager::instance) {
    LogError("No hay GameManager para empezar la partida");
    return;
  }
  GameManager::instance->LoadGameScene();
}

}  // namespace velorin
