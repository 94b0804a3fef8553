/*
 * Builds the Bullet constraint for a hinge, to a second body or to the world when `b` is null.
 */
#include "engine/physics/HingeJoint.h"

#include <btBulletDynamicsCommon.h>

#include "engine/core/Math.h"

namespace engine {

std::unique_ptr<btTypedConstraint> HingeJoint::CreateConstraint(btRigidBody& a, const btTransform& frameA,
                                                                btRigidBody* b, const btTransform& frameB) {
  // Bullet's hinge turns about the frames' Z axis; ours turns about X.
  const btTransform zToX(btQuaternion(btVector3(0, 1, 0), SIMD_HALF_PI));
  // A quarter turn about Y carries Z (0,0,1) to X (1,0,0); multiplying on the right applies it
  // inside each joint frame.
  std::unique_ptr<btHingeConstraint> hinge =
      b ? std::make_unique<btHingeConstraint>(a, *b, frameA * zToX, frameB * zToX)
        : std::make_unique<btHingeConstraint>(a, frameA * zToX);
  if (useLimits) hinge->setLimit(minAngle * kDeg2Rad, maxAngle * kDeg2Rad);
  return hinge;
}

}  // namespace engine
