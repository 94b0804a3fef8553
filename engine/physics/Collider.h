#pragma once
// Base of every collider. A collider follows its object's transform; it is
// in the physics world while it is enabled and its object is active. A
// collider under a Rigidbody (on its object or a child) moves with that body;
// one without is static geometry, which may still be moved by its transform.
// Triggers report overlaps (OnTriggerEnter/Stay/Exit) and block nothing.
//
// Field changes made after the collider entered the world apply at the next
// physics step, or at once with Physics::SyncTransforms().

#include <array>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/PhysicsTypes.h"

class btCollisionShape;

namespace engine {

class PhysicsWorld;
namespace physics_detail {
struct ColliderSlot;
struct WorldImpl;
}  // namespace physics_detail

class Collider : public Component {
 public:
  Collider();
  ~Collider() override;
  const char* typeName() const override { return "Collider"; }

  Vec3 center{0};  // offset of the shape in the object's local space
  bool isTrigger = false;
  // Surface material. Bullet multiplies the friction of two touching colliders
  // and takes the larger bounciness.
  float friction = 0.6f;
  float bounciness = 0.0f;

  // The rigid body this collider moves with (its own object's or a parent's), if any.
  Rigidbody* attachedRigidbody() const;
  // Whether the collider is in the physics world now.
  bool inWorld() const;
  // The world box around the shape as physics last placed it; false when not in the world.
  bool GetWorldBounds(Vec3& min, Vec3& max) const;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  // The Bullet side of the collider; only the physics module uses it.
  physics_detail::ColliderSlot& slot() const { return *slot_; }

 protected:
  friend struct physics_detail::WorldImpl;
  // The Bullet shape for the given world scale, centred on the origin; null
  // (after logging why) when the collider's data cannot make one.
  virtual std::unique_ptr<btCollisionShape> CreateShape(const Vec3& scale) = 0;
  // The numbers that define the shape; when they change the shape is rebuilt.
  using ShapeKey = std::array<float, 4>;
  virtual ShapeKey shapeKey() const = 0;
  // Volume at the given scale, to weigh the centre of mass of a compound body.
  virtual float Volume(const Vec3& scale) const = 0;
  // Character controllers are placed without rotation and ignore rigid bodies.
  virtual bool isController() const { return false; }

 private:
  std::unique_ptr<physics_detail::ColliderSlot> slot_;
};

}  // namespace engine
