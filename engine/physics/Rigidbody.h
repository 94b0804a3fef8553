#pragma once
// A rigid body: the solid colliders on its object and on children without a
// body of their own move with it as one compound. A dynamic body is moved by
// the simulation and writes its pose to the transform after each step
// (setting the transform teleports it, keeping its velocity). A kinematic
// body follows its transform and pushes dynamic bodies out of its way; made
// dynamic again, it starts at rest.
//
// The centre of mass is the volume-weighted centre of its colliders.
// Field changes apply at the next step, or at once when one of the methods
// below is called (so "isKinematic = false; AddForce(...)" works).

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/PhysicsTypes.h"

namespace engine {

namespace physics_detail {
struct BodySlot;
struct WorldImpl;
}  // namespace physics_detail

class Rigidbody : public Component {
 public:
  Rigidbody();
  ~Rigidbody() override;
  const char* typeName() const override { return "Rigidbody"; }

  float mass = 1.0f;          // kg
  float drag = 0.0f;          // linear damping per second
  float angularDrag = 0.05f;  // angular damping per second
  // Below both speeds for two seconds (with every body it touches) the body sleeps.
  float sleepSpeed = 0.8f;         // m/s
  float sleepAngularSpeed = 1.0f;  // rad/s
  bool useGravity = true;
  bool isKinematic = false;
  CollisionDetectionMode collisionDetectionMode = CollisionDetectionMode::Discrete;
  unsigned constraints = RigidbodyConstraints::None;

  Vec3 velocity() const;  // m/s
  void SetVelocity(const Vec3& v);
  Vec3 angularVelocity() const;  // rad/s, world axes
  void SetAngularVelocity(const Vec3& w);
  // The body's pose as the simulation has it (the object's origin).
  Vec3 position() const;
  Quat rotation() const;
  Vec3 worldCenterOfMass() const;

  void AddForce(const Vec3& force, ForceMode mode = ForceMode::Force);
  void AddForceAtPosition(const Vec3& force, const Vec3& worldPosition, ForceMode mode = ForceMode::Force);
  void AddTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);

  bool IsSleeping() const;
  void WakeUp();
  void Sleep();
  bool inWorld() const;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  // The Bullet side of the body; only the physics module uses it.
  physics_detail::BodySlot& slot() const { return *slot_; }

 private:
  std::unique_ptr<physics_detail::BodySlot> slot_;
};

}  // namespace engine
