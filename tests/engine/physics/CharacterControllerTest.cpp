/*
 * Moves a capsule character against boxes, meshes and slopes and checks where it ends up, what it
 * reports and whether it is grounded. Walk makes one Move with a constant fall and then one engine
 * step per frame, which keeps pressing the character onto the ground; tests about a single move
 * call Move themselves. Tests with several cases tear the fixture down and set it up again for
 * each one, since leftover geometry would change the next result. Expected positions follow from
 * the radius, the skin width and the distance a free walk would cover.
 */
#include <gtest/gtest.h>

#include "PhysicsFixture.h"

namespace engine::testing {
namespace {

constexpr float kDt = 1.0f / 60.0f;

class CharacterControllerTest : public PhysicsTest {
 protected:
  // Walks with a constant horizontal velocity and the player's constant
  // 9.8 m/s fall, one Move a frame.
  void Walk(CharacterController* cc, const Vec3& velocity, float seconds) {
    // The cast drops any part of a frame left over at the end.
    for (int i = 0; i < int(seconds / kDt); ++i) {
      // The fall does not accelerate: it asks for 9.8 / 60 = 0.163 m down in each frame, on the
      // ground as well.
      cc->Move((velocity + Vec3(0, -9.8f, 0)) * kDt);
      engine->Step(kDt);
    }
  }
  BoxCollider* Ramp(float degrees) {
    const Quat r = math::AngleAxis(degrees, {0, 0, 1});
    const Vec3 foot(1, 0, 0);  // where the slope leaves the floor
    // (-5, 0.5, 0) is the top edge at the box's low end, in its own space. Subtracting the turned
    // offset puts that edge exactly on foot: at 30 degrees the offset is (-4.58, -2.07), so the
    // centre lands at (5.58, 2.07).
    BoxCollider* ramp = Box("ramp", foot - r * Vec3(-5, 0.5f, 0), {10, 1, 4});
    ramp->transform()->SetRotation(r);
    return ramp;
  }
};

TEST_F(CharacterControllerTest, ClimbsAStepWithinItsStepOffsetAndIsStoppedByAHigherOne) {
  struct Case {
    float stepHeight;
    bool climbs;
  };
  // With a step offset of 0.35, the heights 0.34 and 0.4 test just below and just above the limit.
  const Case cases[] = {{0.1f, true}, {0.3f, true}, {0.34f, true}, {0.4f, false}, {0.5f, false}};
  for (const bool mesh : {false, true})
    for (const Case& c : cases) {
      SCOPED_TRACE(::testing::Message() << (mesh ? "mesh" : "box") << " step of " << c.stepHeight);
      // Gives each case an empty world. The pair keeps the calls balanced, as the framework itself
      // runs SetUp before the body and TearDown after it.
      TearDown();
      SetUp();
      // The step runs from x = 1 to 5.
      if (mesh) {
        MeshBox("floor", {0, -0.5f, 0}, {40, 1, 40});
        MeshBox("step", {3, c.stepHeight / 2, 0}, {4, c.stepHeight, 4});
      } else {
        Floor();
        Box("step", {3, c.stepHeight / 2, 0}, {4, c.stepHeight, 4});
      }
      CharacterController* cc = Character({-1, 0, 0}, 1.2f, 0.3f);
      cc->stepOffset = 0.35f;
      // A free walk covers 5 m, from x = -1 to 4, which ends on top of the step; the check for 3.5
      // leaves half a metre for time lost in climbing.
      Walk(cc, {2, 0, 0}, 2.5f);
      const Vec3 p = cc->transform()->position();
      if (c.climbs) {
        EXPECT_GT(p.x, 3.5f);
        EXPECT_NEAR(p.y, c.stepHeight, 0.03f);
      } else {
        // Stopped with its axis one radius and one skin width before the step's face at x = 1.
        EXPECT_NEAR(p.x, 1 - 0.3f - cc->skinWidth, 0.02f);
        EXPECT_NEAR(p.y, 0, 0.03f);
      }
      EXPECT_TRUE(cc->isGrounded());
    }
}

TEST_F(CharacterControllerTest, GetsUpAKerbMetAtAGlancingAngle) {
  struct Case {
    float degrees;  // between the walk and the kerb's line
    float speed;
  };
  const Case cases[] = {{90, 0.7f}, {45, 0.7f}, {20, 0.7f}, {10, 0.7f}, {20, 2.8f}, {10, 1.5f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.degrees << " degrees at " << c.speed << " m/s");
    TearDown();
    SetUp();
    Floor();
    Box("kerb", {0, 0.08f, -3}, {40, 0.16f, 4});  // its edge runs along x at z = -1
    CharacterController* cc = Character({0, 0, 0}, 1.55f, 0.3f);
    cc->stepOffset = 0.3f;
    const float a = c.degrees * kDeg2Rad;
    // At 90 degrees the walk heads straight for the kerb along -z; smaller angles turn it along
    // the edge, so each move gains less depth.
    const Vec3 v = Vec3(std::cos(a), 0, -std::sin(a)) * c.speed;
    // Long enough to advance 1.6 m along -z, plus half a second. At 10 degrees and 0.7 m/s that is
    // 1.6 / 0.174 / 0.7 = 13.2 s, plus 0.5 s.
    Walk(cc, v, (1.6f / std::sin(a)) / c.speed + 0.5f);
    const Vec3 p = cc->transform()->position();
    EXPECT_LT(p.z, -1.2f) << "over the edge";
    EXPECT_NEAR(p.y, 0.16f, 0.03f) << "standing on the kerb";
  }
}

TEST_F(CharacterControllerTest, SlidesAlongAWallHitAtFortyFiveDegrees) {
  Floor();
  Box("wall", {2, 1, 0}, {1, 2, 40});  // its face is the plane x = 1.5
  CharacterController* cc = Character({0, 0, 0}, 1.8f, 0.3f);
  auto* rec = cc->gameObject()->AddComponent<CallbackRecorder>();
  const float speed = 2.0f;
  Walk(cc, Vec3(1, 0, 1) * (speed / std::sqrt(2.0f)), 2.0f);
  const Vec3 p = cc->transform()->position();
  EXPECT_NEAR(p.x, 1.5f - 0.3f - cc->skinWidth, 0.02f) << "held off the wall by radius and skin";
  // Free of the wall it would be at z = 2.83; sliding keeps nearly all of the along-wall part.
  EXPECT_GT(p.z, 2.6f);
  EXPECT_LT(p.z, 2.84f);
  EXPECT_TRUE(cc->collisionFlags() & CollisionFlags::Sides);
  EXPECT_TRUE(cc->collisionFlags() & CollisionFlags::Below);
  EXPECT_GT(rec->Count("controller hit", "wall"), 0);
  EXPECT_GT(rec->Count("controller hit", "floor"), 0);
  ASSERT_FALSE(rec->hits.empty());
  const ControllerColliderHit& h = rec->hits.back();
  EXPECT_EQ(h.controller, cc);
  // The length is that of the whole requested move, fall included, and not of what is left after
  // sliding: sqrt(4 + 96.04) / 60 = 0.167 m.
  EXPECT_NEAR(h.moveLength, glm::length(Vec3(speed / std::sqrt(2.0f), -9.8f, speed / std::sqrt(2.0f)) * kDt), 1e-4f);
}

// Meshes are met through triangles gathered once per move, boxes as boxes:
// a character walking into a turned wall over a floor at the origin ends in
// the same place whichever they are made of.
TEST_F(CharacterControllerTest, MeshGeometryStopsAndCarriesItAsBoxesDo) {
  // Index 0 holds the end position against boxes, index 1 the one against meshes.
  Vec3 ends[2];
  for (const bool mesh : {false, true}) {
    SCOPED_TRACE(mesh ? "meshes" : "boxes");
    TearDown();
    SetUp();
    const Quat turned = math::AngleAxis(30, {0, 1, 0});
    if (mesh) {
      // The floor's triangles are in world space already; the wall's are turned and moved.
      Object("floor", {0, 0, 0})
          ->AddComponent<MeshCollider>()
          ->SetMesh({{-10, 0, -10}, {10, 0, -10}, {10, 0, 10}, {-10, 0, 10}}, {0, 2, 1, 0, 3, 2});
      MeshBox("wall", {0, 1, 3}, {4, 2, 0.4f})->transform()->SetRotation(turned);
    } else {
      Floor();
      Box("wall", {0, 1, 3}, {4, 2, 0.4f})->transform()->SetRotation(turned);
    }
    // Starts half a metre up, so the floor also has to catch a falling character: at 0.163 m a
    // frame it lands in the fourth.
    CharacterController* cc = Character({0, 0.5f, 0}, 1.8f, 0.3f);
    Walk(cc, {0, 0, 2}, 2.0f);
    ends[mesh ? 1 : 0] = cc->transform()->position();
    EXPECT_TRUE(cc->isGrounded());
    EXPECT_TRUE(cc->collisionFlags() & CollisionFlags::Sides) << "pressed against the wall";
    EXPECT_NEAR(ends[mesh ? 1 : 0].y, 0, 0.01f);
  }
  EXPECT_LT(glm::length(ends[1] - ends[0]), 0.01f)
      << "boxes end at " << ends[0].x << ", " << ends[0].z << "; meshes at " << ends[1].x << ", " << ends[1].z;
}

TEST_F(CharacterControllerTest, ReportsEachTouchedColliderOncePerMove) {
  Floor();
  // The wall's near face is at x = 0.4, and the capsule's side starts at 0.3, so the 0.5 m move
  // below is cut short early.
  Box("wall", {0.9f, 1, 0}, {1, 2, 2});
  CharacterController* cc = Character({0, 0, 0}, 1.8f, 0.3f);
  auto* rec = cc->gameObject()->AddComponent<CallbackRecorder>();
  cc->Move({0, -0.1f, 0});  // lands on the floor
  // Forgets the landing, so that the counts below belong to the second move alone.
  rec->entries.clear();
  rec->hits.clear();
  cc->Move({0.5f, -0.1f, 0});  // pressed into the wall for several slide iterations
  EXPECT_EQ(rec->Count("controller hit", "wall"), 1);
  EXPECT_EQ(rec->Count("controller hit", "floor"), 1);
  for (const auto& h : rec->hits)
    if (h.gameObject->name() == "wall") {
      EXPECT_NEAR(h.normal.x, -1, 1e-2f);
      // The direction is that of the requested move, scaled to length 1: 0.5 / sqrt(0.25 + 0.01) =
      // 0.98.
      EXPECT_NEAR(h.moveDirection.x, 0.98f, 1e-2f);
    }
}

TEST_F(CharacterControllerTest, GroundedOnlyAfterLanding) {
  Floor();
  CharacterController* cc = Character({0, 1, 0});
  cc->Move({0, -0.1f, 0});
  // The drop ends at y = 0.9 with nothing below within reach, so a downward move alone must not
  // count as being grounded.
  EXPECT_FALSE(cc->isGrounded());
  EXPECT_NEAR(cc->transform()->position().y, 0.9f, 1e-4f);
  Walk(cc, {0, 0, 0}, 0.5f);
  EXPECT_TRUE(cc->isGrounded());
  EXPECT_NEAR(cc->transform()->position().y, 0, 0.01f);
  // The velocity reflects the motion achieved, which is none, although each Move still asks for
  // 9.8 m/s downwards.
  EXPECT_NEAR(cc->velocity().y, 0, 1e-3f) << "standing still on the floor";
}

TEST_F(CharacterControllerTest, WalksUpSlopesWithinTheLimitOnly) {
  struct Case {
    float degrees;
    bool climbs;
  };
  for (const Case c : {Case{30, true}, Case{60, false}}) {
    SCOPED_TRACE(c.degrees);
    TearDown();
    SetUp();
    Floor();
    Ramp(c.degrees);
    CharacterController* cc = Character({-1, 0, 0}, 1.8f, 0.3f);
    cc->slopeLimit = 45;
    Walk(cc, {2, 0, 0}, 3.0f);
    const Vec3 p = cc->transform()->position();
    if (c.climbs) {
      EXPECT_GT(p.y, 1.5f);
      // The line is the ramp's surface under the capsule's axis. The round bottom touches the
      // slope beside that axis, so it hangs 0.3 / cos(30) - 0.3 = 0.05 m above the line, well
      // within the tolerance.
      EXPECT_NEAR(p.y, (p.x - 1) * std::tan(30 * kDeg2Rad), 0.25f);
    } else {
      EXPECT_LT(p.y, 0.4f);
      // The slope begins at x = 1, so the character may press against its foot but not work its
      // way up.
      EXPECT_LT(p.x, 1.2f);
    }
  }
}

TEST_F(CharacterControllerTest, CrouchingShrinksTheCapsuleAtTheNextMove) {
  Floor();
  Box("ceiling", {4, 1.7f, 0}, {4, 1, 4});  // underside at 1.2, from x = 2 to 6
  CharacterController* cc = Character({0, 0, 0}, 1.8f, 0.3f);
  Walk(cc, {2, 0, 0}, 2.0f);
  EXPECT_LT(cc->transform()->position().x, 2 - 0.3f + 0.01f) << "standing, the head meets the low ceiling";

  cc->height = 0.8f;
  // Height and centre must change together, because the capsule shrinks about its centre. Half the
  // new height plus the skin puts its bottom one skin width above the object's position.
  cc->center = {0, 0.4f + cc->skinWidth, 0};
  Walk(cc, {2, 0, 0}, 3.0f);
  // The 3 s walk covers up to 6 m from about x = 1.7, enough to come out beyond the ceiling's far
  // end at x = 6.
  EXPECT_GT(cc->transform()->position().x, 6.0f) << "crouched, it passes underneath";
  Vec3 lo, hi;
  ASSERT_TRUE(cc->GetWorldBounds(lo, hi));
  EXPECT_LT(hi.y, 0.9f);
}

TEST_F(CharacterControllerTest, IsPushedOutOfABodyThatMovedIntoIt) {
  Floor();
  CharacterController* cc = Character({0, 0, 0}, 1.8f, 0.3f);
  Walk(cc, {0, 0, 0}, 0.2f);
  BoxCollider* crate = Box("crate", {0.5f, 0.5f, 0}, {0.6f, 1, 2});  // overlaps the capsule by 0.1
  // Asks only for a downward move, so any change in x comes from resolving the overlap.
  cc->Move({0, -0.1f, 0});
  // The crate's near face is at x = 0.2, so a capsule of radius 0.3 is clear of it once its axis
  // is at -0.1. The next check keeps the push from going much further than that.
  EXPECT_LT(cc->transform()->position().x, 0.5f - 0.3f - 0.3f + 0.001f);
  EXPECT_GT(cc->transform()->position().x, -0.2f);
  EXPECT_NEAR(cc->transform()->position().y, 0, 0.02f);
  (void)crate;
}

}  // namespace
}  // namespace engine::testing
