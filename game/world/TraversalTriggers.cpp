/*
 * Turns trigger contacts into ladder state for the player, ladder events for Rod and an on-screen
 * message.
 */
#include "game/world/TraversalTriggers.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "game/core/GameEvents.h"
#include "game/world/PlayerBody.h"

namespace velorin {

// Repeats the true state for as long as the contact lasts, so a body that leaves one ladder while
// still inside another is set back on by the next stay. Listeners of rodLadder must accept
// repeated true events.
void LadderTriggerBehaviour::OnTriggerStay(engine::Collider& other) {
  if (other.CompareTag("Player") && PlayerBody::current) PlayerBody::current->SetOnLadder(true);
  if (other.CompareTag("Rod")) GameEvents::Of(engine()).rodLadder.Invoke({other.gameObject(), transform(), true});
}

void LadderTriggerBehaviour::OnTriggerExit(engine::Collider& other) {
  if (other.CompareTag("Player") && PlayerBody::current) PlayerBody::current->SetOnLadder(false);
  if (other.CompareTag("Rod")) GameEvents::Of(engine()).rodLadder.Invoke({other.gameObject(), transform(), false});
}

void ReachFloorTrigger::OnPlayerReached() {
  // The tutorial's GET_OUT_WINDOW step ends here once the tutorial exists.
}

void TriggerOutsideScene::OnTriggerEnter(engine::Collider& other) {
  if (other.CompareTag("Player")) GameEvents::Of(engine()).messageRequested.Invoke({kMessageKey, kMessageTime});
}

}  // namespace velorin
