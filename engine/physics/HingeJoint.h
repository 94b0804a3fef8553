#pragma once
// A hinge turning about `axis` through `anchor`, with optional angle limits
// in degrees (a knee, an elbow, a door).

#include "engine/physics/Joint.h"

namespace engine {

class HingeJoint : public Joint {
 public:
  const char* typeName() const override { return "HingeJoint"; }
  bool useLimits = false;
  float minAngle = -45.0f;
  float maxAngle = 45.0f;

 protected:
  std::unique_ptr<btTypedConstraint> CreateConstraint(btRigidBody& a, const btTransform& frameA, btRigidBody* b,
                                                      const btTransform& frameB) override;
};

}  // namespace engine
