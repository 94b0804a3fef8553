// The shipped Rod and the shipped player together: his sight ray finds the
// player's capsule, and what he hides behind.

#include "RodFixture.h"
#include "engine/physics/BoxCollider.h"
#include "game/player/PlayerController.h"

namespace velorin::test {
namespace {

// An open room with a floor and two waypoints. Rod starts at the origin, and the tests put the
// player ahead of him along +Z.
class RodAndThePlayer : public RodFixture {
 protected:
  void SetUp() override {
    RodFixture::SetUp();
    Floor();
    auto* room = Zone("Room", {0, 1.5f, 0}, {30, 3, 30});
    Waypoint(room, "A", {-8, 0, 8});
    Waypoint(room, "B", {8, 0, -8});
    StartPoint({0, 0, 0});
  }
  // Takes the point where the feet should stand and lifts the template by 0.65 m, as its origin
  // lies above them. Returns null if the template or its controller is missing, so callers check
  // before use.
  PlayerController* SpawnPlayer(engine::Vec3 feet) {
    engine::GameObject* o =
        engine::Instantiate(kPlayerTemplate, nullptr, feet + engine::Vec3(0, 0.65f, 0), engine::Quat(1, 0, 0, 0));
    PlayerController* p = o ? o->GetComponent<PlayerController>() : nullptr;
    if (p) p->InitializeOnStartScene();
    return p;
  }
};

TEST_F(RodAndThePlayer, HeSeesThePlayerStandingInFrontOfHim) {
  StartRod();
  PlayerController* p = SpawnPlayer({0, 0, 5});
  ASSERT_NE(p, nullptr);
  Run(0.5);
  EXPECT_TRUE(rod->PlayerInFOV());
  EXPECT_TRUE(rod->CanSeePlayer());
}

// The crate's top is at 0.5 + 0.5 = 1 m and it fills z 2.7 to 3.3, between Rod at 0 and the player
// at 4.
TEST_F(RodAndThePlayer, LowCoverHidesTheCrouchingPlayerButNotTheStandingOne) {
  Solid("Crate", {0, 0.5f, 3}, {2, 1, 0.6f});
  StartRod();
  PlayerController* p = SpawnPlayer({0, 0, 4});
  ASSERT_NE(p, nullptr);
  Run(0.5);
  EXPECT_TRUE(rod->CanSeePlayer()) << "standing, his head and shoulders show over the crate";
  p->SwitchStandUp();
  Run(0.5);
  // Makes sure that the switch really left him crouched, or the next check would say nothing about
  // cover.
  ASSERT_FALSE(p->standup);
  EXPECT_FALSE(rod->CanSeePlayer()) << "crouched behind it";
}

}  // namespace
}  // namespace velorin::test
