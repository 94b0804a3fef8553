#include "engine/navigation/CharacterMover.h"

#include "engine/core/Transform.h"
#include "engine/physics/CharacterController.h"

namespace engine {

CharacterMover::CharacterMover(CharacterController& controller) : controller_(&controller) {}

Vec3 CharacterMover::Move(const Vec3& delta) {
  CharacterController* c = controller_.get();
  if (!c) return delta;
  c->Move(delta);
  // The path's heights come from the mesh, which floats a little above the
  // floor: keep a walking body on the ground instead of letting it hover.
  if (!c->isGrounded()) c->Move(Vec3(0, -c->stepOffset, 0));
  return c->transform()->position();
}

void CharacterMover::Warp(const Vec3& position) {
  if (CharacterController* c = controller_.get()) c->transform()->SetPosition(position);
}

bool CharacterMover::grounded() const {
  CharacterController* c = controller_.get();
  return c && c->isGrounded();
}

void CharacterMover::SetCapsule(const AgentCapsule& capsule) {
  CharacterController* c = controller_.get();
  if (!c) return;
  c->radius = capsule.radius;
  c->height = capsule.height;
  c->center = capsule.center;
}

}  // namespace engine
