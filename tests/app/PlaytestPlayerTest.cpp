// The player's playtest actions on a real level: `walkto` follows the
// navigation mesh round a wall, keeps on along a long leg after a corner and
// refuses a place it cannot reach; `move`
// holds the stick for its time and lets go.

#include <gtest/gtest.h>

#include "../game/player/PlayerFixture.h"
#include "app/PlaytestActions.h"
#include "engine/navigation/NavMeshSurface.h"

namespace velorin::app {
namespace {

class PlayerPlaytestActions : public test::PlayerFixture {
 protected:
  void SetUp() override {
    PlayerFixture::SetUp();
    Box("Floor", {5, -0.5f, 5}, {10, 1, 10}, "HardSurface");
    Box("Island", {25, -0.5f, 5}, {10, 1, 10}, "HardSurface");  // 10 m of nothing in between
    Box("Wall", {5, 1.5f, 4}, {6, 3, 0.3f});
    engine->CreateObject("Navigation")->AddComponent<engine::NavMeshSurface>();
    Marker("BehindTheWall", {5, 0, 7});
    Marker("FarShore", {25, 0, 5});
  }
  void Marker(const std::string& name, engine::Vec3 at) { engine->CreateObject(name)->transform()->SetPosition(at); }

  // Runs an action to its end as the playtest runner does; "" when it got there.
  std::string Run(const std::string& verb, const std::vector<std::string>& args, double limit = 30) {
    const PlaytestActionDef* def = FindPlaytestAction(verb);
    if (!def) return "no action " + verb;
    std::string why;
    std::unique_ptr<PlaytestRunningAction> action = def->begin(*engine, args, why);
    double start = engine->clock().unscaledTime;
    while (action) {
      engine->Step(test::kStep);
      double t = engine->clock().unscaledTime - start;
      auto progress = action->Step(t, why);
      if (progress != PlaytestRunningAction::Progress::Running) break;
      if (t > limit) return "still walking";
    }
    return why;
  }
};

TEST_F(PlayerPlaytestActions, WalkToGoesRoundTheWallAndRefusesAPlaceWithNoWay) {
  PlayerController* player = SpawnPlayer({5, 0.65f, 1});
  ASSERT_NE(player, nullptr);
  Settle();  // the mesh is built at the first frame

  std::string far = Run("walkto", {"FarShore"});
  EXPECT_NE(far.find("there is no way to \"FarShore\""), std::string::npos) << far;

  EXPECT_EQ(Run("walkto", {"BehindTheWall"}), "");
  engine::Vec3 at = player->transform()->position();
  EXPECT_NEAR(at.x, 5, 0.45f);
  EXPECT_NEAR(at.z, 7, 0.45f);
  EXPECT_FALSE(player->hasScriptedInput()) << "the stick is let go on arrival";

  EXPECT_NE(Run("walkto", {"Nowhere"}).find("no object is named \"Nowhere\""), std::string::npos);
}

TEST_F(PlayerPlaytestActions, WalkToKeepsGoingAlongALegLongerThanItsPatienceAfterACorner) {
  // A lane beyond the wall: round its end, then 25 m (over 6 s) straight on.
  Box("Lane", {5, -0.5f, 22}, {10, 1, 25}, "HardSurface");
  Marker("LaneEnd", {5, 0, 32});
  PlayerController* player = SpawnPlayer({5, 0.65f, 1});
  ASSERT_NE(player, nullptr);
  Settle();
  EXPECT_EQ(Run("walkto", {"LaneEnd"}), "");
  EXPECT_NEAR(player->transform()->position().z, 32, 0.45f);
}

TEST_F(PlayerPlaytestActions, MoveHoldsTheStickForItsTime) {
  PlayerController* player = SpawnPlayer({2, 0.65f, 1});
  ASSERT_NE(player, nullptr);
  engine::Vec3 from = player->transform()->position();
  EXPECT_EQ(Run("move", {"1", "0", "0.5"}), "");
  EXPECT_FALSE(player->hasScriptedInput());
  engine::Vec3 moved = player->transform()->position() - from;
  // Sideways at 0.8 of the walking speed, for half a second.
  EXPECT_NEAR(moved.x, 0.8f * PlayerController::kStandingSpeed * 0.5f, 0.15f);
  EXPECT_NEAR(moved.z, 0, 0.05f);
}

}  // namespace
}  // namespace velorin::app
