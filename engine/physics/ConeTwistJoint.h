#pragma once
// A ball joint with a cone of swing and a limited twist about `axis` (a
// shoulder, a hip, the neck). Limits are half-angles in degrees: swing1
// about `swingAxis`, swing2 about the axis perpendicular to both, twist
// about `axis`.

#include "engine/physics/Joint.h"

namespace engine {

class ConeTwistJoint : public Joint {
 public:
  const char* typeName() const override { return "ConeTwistJoint"; }
  Vec3 swingAxis{0, 1, 0};
  float swing1Limit = 40.0f;
  float swing2Limit = 40.0f;
  float twistLimit = 20.0f;

 protected:
  std::unique_ptr<btTypedConstraint> CreateConstraint(btRigidBody& a, const btTransform& frameA, btRigidBody* b,
                                                      const btTransform& frameB) override;
  Vec3 secondaryAxis() const override { return swingAxis; }
};

}  // namespace engine
