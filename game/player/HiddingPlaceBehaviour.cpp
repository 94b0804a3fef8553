#include "game/player/HiddingPlaceBehaviour.h"

#include "engine/physics/Collider.h"
#include "game/antagonist/RodBehaviour.h"
#include "game/player/PlayerController.h"
#include "game/ui/GameUIManager.h"

namespace velorin {

void HiddingPlaceBehaviour::OnHide() {
  if (PlayerController::instance) PlayerController::instance->OnEnterHiddingPlace(this);
  isHiddenHere = true;
}

void HiddingPlaceBehaviour::OnExitHide() {
  if (PlayerController::instance) PlayerController::instance->OnExitHiddingPlace(this);
  isHiddenHere = false;
}

void HiddingPlaceBehaviour::OnTriggerStay(engine::Collider& other) {
  PlayerController* player = PlayerController::instance;
  if (other.CompareTag("Player") && player) {
    player->currentHiddingPlace = this;
    RodBehaviour* rod = RodBehaviour::instance;
    bool capturing = rod && rod->state == RodState::ATTACK;
    if (!capturing && GameUIManager::instance) GameUIManager::instance->OnEnterHidingPlace();
  }
  if (other.CompareTag("Rod")) {
    RodBehaviour* rod = other.gameObject()->GetComponentInParent<RodBehaviour>();
    if (rod && rod->sawPlayerHiding && player && player->isHidden) rod->OnEnterHiddingPlace();
  }
}

void HiddingPlaceBehaviour::OnTriggerExit(engine::Collider& other) {
  if (other.CompareTag("Player") && !isHiddenHere && GameUIManager::instance)
    GameUIManager::instance->OnLeaveHidingPlace();
}

void HiddingPlaceBehaviour::Reflect(engine::TypeBuilder<HiddingPlaceBehaviour>& t) {
  t.Field("camPosition", &HiddingPlaceBehaviour::camPosition)
      .Field("enemiePositionToDiscover", &HiddingPlaceBehaviour::enemiePositionToDiscover);
}

}  // namespace velorin
