/*
 * Sets the neighbourhood up with its van switched on, and answers a capture by having the game
 * manager load the same scene again.
 */
#include "game/gameplay/GameplayControllerNeighborhood.h"

#include "game/GameScenes.h"
#include "game/core/GameManager.h"

namespace velorin {
namespace {

constexpr float kCaptureFadeTime = 1.0f;

}  // namespace

void GameplayControllerNeighborhood::Reflect(engine::TypeBuilder<GameplayControllerNeighborhood>& t) {
  t.Base<GamePlayController>();
}

void GameplayControllerNeighborhood::OnInitializeGameplay() {
  // Claimed before the base runs, so that code reached from the base already finds this controller
  // in `instance`.
  ClaimInstance();
  GamePlayController::OnInitializeGameplay();
  if (van_gameplay) van_gameplay->SetActive(true);
}

void GameplayControllerNeighborhood::OnGetCatchedCustom() {
  if (!GameManager::instance) {
    LogWarning("No hay GameManager para recargar el barrio");
    return;
  }
  GameManager::instance->OnChangeGameplayScene(kNeighbourhoodScene, kCaptureFadeTime);
}

}  // namespace velorin
