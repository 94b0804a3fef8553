/*
 * Hangs one capsule bone from another by a joint and steps the world to see whether the pair holds
 * together. The joint component sits on the lower bone and names the upper one as connectedBody,
 * so its anchor is given in the lower bone's own space. Between steps the tests move a body,
 * release it from being kinematic or disable it, then measure where the bones end up.
 */
#include <gtest/gtest.h>

#include "PhysicsFixture.h"
#include "engine/physics/ConeTwistJoint.h"
#include "engine/physics/HingeJoint.h"

namespace engine::testing {
namespace {

class JointTest : public PhysicsTest {
 protected:
  // A height of 0.5 puts the bone's ends 0.25 above and below its origin; the anchors in the tests
  // rely on that, so change them together.
  Rigidbody* Bone(const std::string& name, const Vec3& pos, bool kinematic) {
    GameObject* o = Object(name, pos);
    auto* c = o->AddComponent<CapsuleCollider>();
    c->radius = 0.08f;
    c->height = 0.5f;
    auto* rb = o->AddComponent<Rigidbody>();
    rb->isKinematic = kinematic;
    return rb;
  }
};

TEST_F(JointTest, ConeTwistBoneHangsFromAKinematicParentUntilTheJointGoes) {
  Rigidbody* pelvis = Bone("pelvis", {0, 2, 0}, true);
  Rigidbody* thigh = Bone("thigh", {0, 1.6f, 0}, false);
  auto* hip = thigh->gameObject()->AddComponent<ConeTwistJoint>();
  hip->connectedBody = pelvis;
  hip->anchor = {0, 0.25f, 0};  // the thigh's top
  hip->axis = {0, 1, 0};
  hip->swingAxis = {1, 0, 0};
  EXPECT_TRUE(hip->connected());
  Steps(100);
  EXPECT_NEAR(thigh->transform()->position().y, 1.6f, 0.05f) << "held at the hip, not fallen";

  // The pelvis is carried away: the thigh follows.
  for (int i = 0; i < 50; ++i) {
    // Fifty moves of 0.02 add up to the 1 m expected below, with a step after each so that the
    // thigh is drawn along gradually.
    pelvis->transform()->Translate({0.02f, 0, 0}, true);
    Steps(1);
  }
  Steps(100);
  EXPECT_NEAR(thigh->transform()->position().x, 1.0f, 0.1f);

  pelvis->SetEnabled(false);
  EXPECT_FALSE(hip->connected());
  Steps(30);
  EXPECT_LT(thigh->transform()->position().y, 1.0f) << "falls once the joint is gone";
}

TEST_F(JointTest, ReleasedRagdollChainFallsInOnePiece) {
  Floor();
  Rigidbody* upper = Bone("upper", {0, 3, 0}, true);
  Rigidbody* lower = Bone("lower", {0, 2.5f, 0}, true);
  auto* knee = lower->gameObject()->AddComponent<HingeJoint>();
  knee->connectedBody = upper;
  knee->anchor = {0, 0.25f, 0};
  knee->axis = {1, 0, 0};
  knee->useLimits = true;
  knee->minAngle = -90;
  knee->maxAngle = 0;
  Steps(10);
  EXPECT_FLOAT_EQ(lower->transform()->position().y, 2.5f) << "kinematic bones stay put";

  upper->isKinematic = false;
  lower->isKinematic = false;
  upper->AddForce({0, 0, 0.5f}, ForceMode::VelocityChange);
  Steps(150);
  EXPECT_LT(upper->transform()->position().y, 0.5f) << "both on the floor";
  EXPECT_LT(lower->transform()->position().y, 0.5f);
  // The knee as seen from each bone: 2.5 + 0.25 and 3 - 0.25 both start at 2.75, so the gap
  // between the points shows how far the joint has come apart.
  const Vec3 kneeOnLower = lower->transform()->TransformPoint({0, 0.25f, 0});
  const Vec3 kneeOnUpper = upper->transform()->TransformPoint({0, -0.25f, 0});
  EXPECT_LT(glm::length(kneeOnLower - kneeOnUpper), 0.05f) << "the knee held";
}

}  // namespace
}  // namespace engine::testing
