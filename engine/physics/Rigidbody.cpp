/*
 * Ties a game object's body component to its Bullet body: enabling hands it to the physics world,
 * and disabling or destroying takes it out if it is registered. Methods that change motion go
 * through Live, which applies pending field changes first, and then act on the Bullet body; they
 * do nothing when it is kinematic or outside a world. The reading methods skip that step and
 * report what the Bullet body holds, falling back to zero or the transform when there is none.
 */
#include "engine/physics/Rigidbody.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

using physics_detail::ToBt;
using physics_detail::ToQuat;
using physics_detail::ToVec;

namespace {
// The Bullet body with every pending change applied, or null when the body is
// not in a world.
btRigidBody* Live(Rigidbody& rb) {
  auto& s = rb.slot();
  if (!s.registered || !s.world) return nullptr;
  // Has to come before the callers read slot_->kinematic and slot_->mass, or they would decide by
  // outdated settings.
  s.world->impl().SyncBodyNow(rb);
  return s.body.get();
}
}  // namespace

Rigidbody::Rigidbody() : slot_(std::make_unique<physics_detail::BodySlot>()) {}

Rigidbody::~Rigidbody() {
  if (slot_->registered && slot_->world) slot_->world->impl().RemoveBody(*this);
}

void Rigidbody::OnEnable() {
  PhysicsWorld* world = PhysicsWorld::Of(engine());
  if (!world) {
    // The flag limits this to one warning per component, however often it is enabled again.
    if (!slot_->warnedNoWorld) LogWarning("Rigidbody does nothing: the engine has no PhysicsWorld");
    slot_->warnedNoWorld = true;
    return;
  }
  world->impl().AddBody(*this);
}

void Rigidbody::OnDisable() {
  if (slot_->registered && slot_->world) slot_->world->impl().RemoveBody(*this);
}

void Rigidbody::OnDestroy() {}

bool Rigidbody::inWorld() const {
  return slot_->registered && slot_->body && slot_->body->isInWorld();
}

Vec3 Rigidbody::velocity() const {
  return slot_->body ? ToVec(slot_->body->getLinearVelocity()) : Vec3(0);
}

void Rigidbody::SetVelocity(const Vec3& v) {
  btRigidBody* b = Live(*this);
  if (!b || slot_->kinematic) return;
  b->setLinearVelocity(ToBt(v));
  // Bullet does not move a sleeping body, so without this the new velocity would have no effect.
  b->activate(true);
}

Vec3 Rigidbody::angularVelocity() const {
  return slot_->body ? ToVec(slot_->body->getAngularVelocity()) : Vec3(0);
}

void Rigidbody::SetAngularVelocity(const Vec3& w) {
  btRigidBody* b = Live(*this);
  if (!b || slot_->kinematic) return;
  b->setAngularVelocity(ToBt(w));
  b->activate(true);
}

Vec3 Rigidbody::position() const {
  if (!slot_->body) return transform()->position();
  const btTransform& t = slot_->body->getWorldTransform();
  // Bullet's origin is the centre of mass, so the offset is turned into world axes and taken off.
  // With com (0, 1, 0), a quarter turn about z and the origin at (5, 0, 0), the offset becomes
  // (-1, 0, 0) and the result is (6, 0, 0).
  return ToVec(t.getOrigin()) - ToQuat(t.getRotation()) * slot_->com;
}

Quat Rigidbody::rotation() const {
  return slot_->body ? ToQuat(slot_->body->getWorldTransform().getRotation()) : transform()->rotation();
}

Vec3 Rigidbody::worldCenterOfMass() const {
  return slot_->body ? ToVec(slot_->body->getWorldTransform().getOrigin()) : transform()->position();
}

void Rigidbody::AddForce(const Vec3& force, ForceMode mode) {
  btRigidBody* b = Live(*this);
  if (!b || slot_->kinematic) return;
  // Bullet divides by mass, so the two mass-independent modes multiply by it first: an
  // acceleration of 3 on a 2 kg body is applied as a force of 6.
  const float m = std::max(slot_->mass, 1e-4f);
  switch (mode) {
    case ForceMode::Force: b->applyCentralForce(ToBt(force)); break;
    case ForceMode::Acceleration: b->applyCentralForce(ToBt(force * m)); break;
    case ForceMode::Impulse: b->applyCentralImpulse(ToBt(force)); break;
    case ForceMode::VelocityChange: b->applyCentralImpulse(ToBt(force * m)); break;
  }
  b->activate(true);
}

void Rigidbody::AddForceAtPosition(const Vec3& force, const Vec3& worldPosition, ForceMode mode) {
  btRigidBody* b = Live(*this);
  if (!b || slot_->kinematic) return;
  const float m = std::max(slot_->mass, 1e-4f);
  // Bullet expects the point relative to the centre of mass, in world axes; this lever arm
  // produces the torque.
  const btVector3 rel = ToBt(worldPosition) - b->getWorldTransform().getOrigin();
  switch (mode) {
    case ForceMode::Force: b->applyForce(ToBt(force), rel); break;
    case ForceMode::Acceleration: b->applyForce(ToBt(force * m), rel); break;
    case ForceMode::Impulse: b->applyImpulse(ToBt(force), rel); break;
    case ForceMode::VelocityChange: b->applyImpulse(ToBt(force * m), rel); break;
  }
  b->activate(true);
}

void Rigidbody::AddTorque(const Vec3& torque, ForceMode mode) {
  btRigidBody* b = Live(*this);
  if (!b || slot_->kinematic) return;
  // Acceleration and velocity change ignore the inertia: scale by it here.
  const btMatrix3x3 inertia = b->getInvInertiaTensorWorld().inverse();
  switch (mode) {
    case ForceMode::Force: b->applyTorque(ToBt(torque)); break;
    case ForceMode::Acceleration: b->applyTorque(inertia * ToBt(torque)); break;
    case ForceMode::Impulse: b->applyTorqueImpulse(ToBt(torque)); break;
    case ForceMode::VelocityChange: b->applyTorqueImpulse(inertia * ToBt(torque)); break;
  }
  b->activate(true);
}

bool Rigidbody::IsSleeping() const {
  return slot_->body && slot_->body->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::WakeUp() {
  if (btRigidBody* b = Live(*this); b && !slot_->kinematic) b->activate(true);
}

void Rigidbody::Sleep() {
  btRigidBody* b = Live(*this);
  if (!b || slot_->kinematic) return;
  // Cleared first so that the body does not resume its old motion when it is woken.
  b->setLinearVelocity(btVector3(0, 0, 0));
  b->setAngularVelocity(btVector3(0, 0, 0));
  b->forceActivationState(ISLAND_SLEEPING);
}

}  // namespace engine
