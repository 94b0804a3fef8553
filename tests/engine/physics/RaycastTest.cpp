#include <gtest/gtest.h>

#include "PhysicsFixture.h"

namespace engine::testing {
namespace {

using RaycastTest = PhysicsTest;

TEST_F(RaycastTest, FirstHitAlongTheRayNamesColliderPointNormalAndDistance) {
  Box("near", {0, 0, 5}, {2, 2, 1});
  Box("far", {0, 0, 9}, {2, 2, 1});
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100));
  EXPECT_EQ(hit.gameObject()->name(), "near");
  EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
  EXPECT_NEAR(hit.point.z, 4.5f, 1e-3f);
  EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);
}

}  // namespace
}  // namespace engine::testing
