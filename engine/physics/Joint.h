#pragma once
// Base of the joints that tie this object's Rigidbody to `connectedBody`
// (or to a fixed point in the world when it is empty). The anchor and axis
// are in this object's local space; the connected body's side is taken from
// where the anchor lies when the joint is made. The joint is made once both
// bodies are in the world and removed when either leaves.

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

class btTypedConstraint;
class btRigidBody;
class btTransform;

namespace engine {

class Rigidbody;
namespace physics_detail {
struct JointSlot;
struct WorldImpl;
}  // namespace physics_detail

class Joint : public Component {
 public:
  Joint();
  ~Joint() override;
  const char* typeName() const override { return "Joint"; }

  Handle<Rigidbody> connectedBody;
  Vec3 anchor{0};
  Vec3 axis{1, 0, 0};
  bool enableCollision = false;  // whether the two bodies still collide with each other

  bool connected() const;  // the constraint exists in the world now

  void OnEnable() override;
  void OnDisable() override;

 protected:
  friend struct physics_detail::WorldImpl;
  // The Bullet constraint for frames given in each body's centre-of-mass space.
  // b is null for a joint to the world. The frames' X axis is `axis`, Y is
  // `secondaryAxis()`.
  virtual std::unique_ptr<btTypedConstraint> CreateConstraint(btRigidBody& a, const btTransform& frameA, btRigidBody* b,
                                                              const btTransform& frameB) = 0;
  virtual Vec3 secondaryAxis() const { return {0, 1, 0}; }

 private:
  std::unique_ptr<physics_detail::JointSlot> slot_;
};

}  // namespace engine
