/*
 * Passes a kart's collision with one ragdoll bone on to Rod as a kart contact, at the speed the
 * current player reports.
 */
#include "game/antagonist/RodBoneBehaviour.h"

#include "engine/physics/PhysicsTypes.h"
#include "game/antagonist/ChasedPlayer.h"
#include "game/antagonist/RodBehaviour.h"

namespace velorin {

void RodBoneBehaviour::OnCollisionEnter(const engine::Collision& collision) {
  engine::GameObject* other = collision.gameObject;
  if (!rod || !other || !other->CompareTag("Kart")) return;
  if (ChasedPlayer* p = ChasedPlayer::current) rod->OnKartContact(p->KartSpeed());
}

}  // namespace velorin
