/*
 * Holds a vehicle's wheel setup and driver inputs, and enters or leaves the physics world as the
 * component is enabled or disabled. Move only records inputs for the world's side to read, while
 * the speed queries use the Rigidbody on the same object and return zero without one.
 */
#include "engine/physics/VehicleController.h"

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

VehicleController::VehicleController() : slot_(std::make_unique<physics_detail::VehicleSlot>()) {
  // A kart: steering front wheels, driven and hand-braked rear wheels.
  auto wheel = [](float x, float z, bool front) {
    Wheel w;
    w.position = {x, 0.28f, z};
    w.radius = 0.17f;
    w.steer = front;
    w.drive = !front;
    w.handBrake = !front;
    return w;
  };
  wheels = {wheel(-0.45f, 0.55f, true), wheel(0.45f, 0.55f, true), wheel(-0.45f, -0.5f, false),
            wheel(0.45f, -0.5f, false)};
}

VehicleController::~VehicleController() {
  if (slot_->registered && slot_->world) slot_->world->impl().RemoveVehicle(*this);
}

void VehicleController::OnEnable() {
  if (PhysicsWorld* world = PhysicsWorld::Of(engine()))
    world->impl().AddVehicle(*this);
  else
    LogWarning("VehicleController does nothing: the engine has no PhysicsWorld");
}

void VehicleController::OnDisable() {
  if (slot_->registered && slot_->world) slot_->world->impl().RemoveVehicle(*this);
}

// Stores the values as given, without clamping; nothing in this class resets them, so the last
// inputs remain until the next call.
void VehicleController::Move(float steering, float throttle, float footBrake, float handBrake) {
  steering_ = steering;
  throttle_ = throttle;
  footBrake_ = footBrake;
  handBrake_ = handBrake;
}

float VehicleController::currentSpeed() const {
  const Rigidbody* rb = GetComponent<Rigidbody>();
  if (!rb) return 0.0f;
  const Vec3 v = rb->velocity();
  // Vertical motion is dropped and m/s becomes km/h: (3, 5, 4) has a ground speed of 5, giving 18.
  return glm::length(Vec2(v.x, v.z)) * 3.6f;
}

float VehicleController::forwardSpeed() const {
  const Rigidbody* rb = GetComponent<Rigidbody>();
  // Projects velocity on the body's own +Z axis, so rolling backwards at 2 m/s gives -7.2.
  return rb ? glm::dot(rb->velocity(), rb->rotation() * Vec3(0, 0, 1)) * 3.6f : 0.0f;
}

bool VehicleController::WheelOnGround(int index) const {
  const auto* v = slot_->vehicle.get();
  return v && index >= 0 && index < v->getNumWheels() && v->getWheelInfo(index).m_raycastInfo.m_isInContact;
}

bool VehicleController::active() const {
  // Synchronises first so that the answer reflects pending changes; WheelOnGround does not.
  if (slot_->registered && slot_->world) slot_->world->impl().SyncIfNeeded();
  return slot_->vehicle != nullptr;
}

}  // namespace engine
