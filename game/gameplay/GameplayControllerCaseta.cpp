#include "game/gameplay/GameplayControllerCaseta.h"

#include "game/core/GameManager.h"

namespace velorin {

void GameplayControllerCaseta::Reflect(engine::TypeBuilder<GameplayControllerCaseta>& t) {
  t.Base<GamePlayController>();
}

void GameplayControllerCaseta::OnInitializeGameplay() {
  ClaimInstance();
  // Read before the base: the game manager forgets the capture once the
  // scene is set up, and an arrival without a cut-scene places the player
  // inside the base's call.
  playerTrapped = GameManager::instance && GameManager::instance->playerCatched;
  GamePlayController::OnInitializeGameplay();
}

}  // namespace velorin
