/*
 * Enters a joint into the physics world when it is enabled and takes it out when it is disabled or
 * destroyed, using the slot's state to decide whether there is anything to remove.
 */
#include "engine/physics/Joint.h"

#include <btBulletDynamicsCommon.h>

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

Joint::Joint() : slot_(std::make_unique<physics_detail::JointSlot>()) {}

Joint::~Joint() {
  if (slot_->registered && slot_->world) slot_->world->impl().RemoveJoint(*this);
}

void Joint::OnEnable() {
  if (PhysicsWorld* world = PhysicsWorld::Of(engine()))
    world->impl().AddJoint(*this);
  else
    LogWarning(Str(typeName(), " does nothing: the engine has no PhysicsWorld"));
}

void Joint::OnDisable() {
  if (slot_->registered && slot_->world) slot_->world->impl().RemoveJoint(*this);
}

bool Joint::connected() const {
  // Syncs before looking, since the constraint is made by the world, not by OnEnable.
  if (slot_->registered && slot_->world) slot_->world->impl().SyncIfNeeded();
  return slot_->constraint != nullptr;
}

}  // namespace engine
