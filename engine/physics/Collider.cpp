/*
 * Links a collider to the physics world through its slot. Enabling hands the collider to the
 * world, disabling or destroying it takes it out, and the queries below read what the slot holds.
 * Removal runs only while the slot is registered and has a world.
 */
#include "engine/physics/Collider.h"

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

Collider::Collider() : slot_(std::make_unique<physics_detail::ColliderSlot>()) {}

Collider::~Collider() {
  if (slot_->registered && slot_->world) slot_->world->impl().RemoveCollider(*this);
}

void Collider::OnEnable() {
  PhysicsWorld* world = PhysicsWorld::Of(engine());
  if (!world) {
    if (!slot_->warnedNoWorld) LogWarning(Str(typeName(), " does nothing: the engine has no PhysicsWorld"));
    // Remembered per collider, so enabling it again without a world does not repeat the warning.
    slot_->warnedNoWorld = true;
    return;
  }
  world->impl().AddCollider(*this);
}

void Collider::OnDisable() {
  if (slot_->registered && slot_->world) slot_->world->impl().RemoveCollider(*this);
}

void Collider::OnDestroy() {
  // Looks the world up through the engine, not the slot, so a collider that is no longer
  // registered is still forgotten.
  if (PhysicsWorld* world = PhysicsWorld::Of(engine())) world->impl().ForgetCollider(*this);
}

Rigidbody* Collider::attachedRigidbody() const {
  if (slot_->registered && slot_->world) slot_->world->impl().SyncStructureIfNeeded();
  return slot_->attached;
}

bool Collider::inWorld() const {
  return slot_->registered && (slot_->object || slot_->body);
}

bool Collider::GetWorldBounds(Vec3& min, Vec3& max) const {
  const auto& s = *slot_;
  if (!s.registered || !s.shape) return false;
  btTransform pose;
  if (s.object) {
    pose = s.object->getWorldTransform();
  } else if (s.body && s.body->slot().body) {
    const auto& bs = s.body->slot();
    // In a compound the offset counts from the centre of mass: relPos (0,2,0) with com (0,0.5,0)
    // places the shape at (0,1.5,0) in the body's frame.
    pose = bs.body->getWorldTransform() *
           (bs.compound ? physics_detail::ToBt(s.relPos - bs.com, s.relRot) : btTransform::getIdentity());
  } else {
    return false;
  }
  btVector3 lo, hi;
  s.shape->getAabb(pose, lo, hi);
  min = physics_detail::ToVec(lo);
  max = physics_detail::ToVec(hi);
  return true;
}

Rigidbody* RaycastHit::rigidbody() const {
  return collider ? collider->attachedRigidbody() : nullptr;
}
Transform* RaycastHit::transform() const {
  return collider ? collider->transform() : nullptr;
}
GameObject* RaycastHit::gameObject() const {
  return collider ? collider->gameObject() : nullptr;
}

}  // namespace engine
