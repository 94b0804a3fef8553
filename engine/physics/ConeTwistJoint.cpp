#include "engine/physics/ConeTwistJoint.h"

#include <btBulletDynamicsCommon.h>

#include "engine/core/Math.h"

namespace engine {

std::unique_ptr<btTypedConstraint> ConeTwistJoint::CreateConstraint(btRigidBody& a, const btTransform& frameA,
                                                                    btRigidBody* b, const btTransform& frameB) {
  std::unique_ptr<btConeTwistConstraint> cone = b ? std::make_unique<btConeTwistConstraint>(a, *b, frameA, frameB)
                                                  : std::make_unique<btConeTwistConstraint>(a, frameA);
  // Bullet's first swing span is about the frames' Z axis, the second about Y (our swingAxis).
  cone->setLimit(swing2Limit * kDeg2Rad, swing1Limit * kDeg2Rad, twistLimit * kDeg2Rad);
  return cone;
}

}  // namespace engine
