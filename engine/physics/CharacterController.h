#pragma once
// An upright capsule moved only by Move(): collide-and-slide against solid
// colliders, climbing steps up to `stepOffset` and walking slopes up to
// `slopeLimit`. It keeps `skinWidth` of air between itself and what it
// touches. Every collider touched during a move is reported once to the
// object's components through OnControllerColliderHit. It takes part in
// triggers like any collider, and dynamic bodies bounce off it; it never
// moves by itself (no gravity: the caller adds the fall to the motion).
//
// The capsule ignores the object's rotation and scale. Height, radius and
// centre may change at any time (crouching); the next Move uses them.

#include <cstdint>

#include "engine/physics/Collider.h"

namespace engine {

class CharacterController : public Collider {
 public:
  const char* typeName() const override { return "CharacterController"; }

  float height = 2.0f;  // total, caps included
  float radius = 0.5f;
  float stepOffset = 0.3f;
  float slopeLimit = 45.0f;  // degrees
  float skinWidth = 0.02f;
  float minMoveDistance = 0.0f;  // shorter motions do nothing

  // Moves by `motion` (world metres) as far as the world allows. Returns the
  // CollisionFlags of the sides that touched something.
  unsigned Move(const Vec3& motion);

  bool isGrounded() const { return (flags_ & CollisionFlags::Below) != 0; }
  unsigned collisionFlags() const { return flags_; }
  // Distance actually moved in the last Move divided by the frame time.
  Vec3 velocity() const { return velocity_; }

 protected:
  std::unique_ptr<btCollisionShape> CreateShape(const Vec3& scale) override;
  ShapeKey shapeKey() const override { return {height, radius, 0, 0}; }
  float Volume(const Vec3& scale) const override;
  bool isController() const override { return true; }

 private:
  unsigned flags_ = CollisionFlags::None;
  Vec3 velocity_{0};
  // After a move that ended clear of everything: the world's count of static
  // moves then, so the next move need not test unmoved static geometry for overlap.
  std::uint64_t clearAt_ = 0;
  unsigned placedCount_ = ~0u;  // the transform's change count as this controller left it
};

}  // namespace engine
