#include "game/core/FirstMenuController.h"

#include "game/core/GameManager.h"

namespace velorin {

void FirstMenuController::Awake() {
  instance = this;
}

void FirstMenuController::OnDestroy() {
  if (instance == this) instance = nullptr;
}

FirstMenuController::~FirstMenuController() {
  if (instance == this) instance = nullptr;
}

void FirstMenuController::OnLoadGame() {
  if (!GameManager::instance) {
    LogError("No hay GameManager para empezar la partida");
    return;
  }
  GameManager::instance->LoadGameScene();
}

}  // namespace velorin
