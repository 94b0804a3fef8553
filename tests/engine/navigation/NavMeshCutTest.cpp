#include "NavFixture.h"

namespace engine::testing {
namespace {

// Two rooms, 0..7 and 7..14 along x, joined only by a doorway at z 2..4 in
// the dividing wall. The door's cut fills the doorway.
struct TwoRooms : NavTest {
  void SetUp() override {
    NavTest::SetUp();
    Floor(0, 0, 14, 6);
    Wall(-0.2f, -0.2f, 14.2f, 0);  // outer walls
    Wall(-0.2f, 6, 14.2f, 6.2f);
    Wall(-0.2f, 0, 0, 6);
    Wall(14, 0, 14.2f, 6);
    Wall(6.9f, 0, 7.1f, 2);  // the dividing wall and its doorway
    Wall(6.9f, 4, 7.1f, 6);
  }
  NavMeshCut* Door() { return AddCut({7, 1, 3}, {0.2f, 2, 2}, 0, "door"); }
  static constexpr Vec3 kRoomA{3, 0, 3};
  static constexpr Vec3 kRoomB{11, 0, 3};
};

TEST_F(TwoRooms, AClosedDoorsCutBlocksTheOnlyWayAndOpeningItLetsTheAgentThrough) {
  NavMeshCut* door = Door();
  ASSERT_TRUE(surface->Build());
  RecordingAgent* agent = SpawnAgent(kRoomA);
  agent->SetDestination(kRoomB);
  engine->RunFor(2.0);
  ASSERT_FALSE(agent->plans.empty());
  for (const NavPath& p : agent->plans) EXPECT_FALSE(p.found);
  EXPECT_FALSE(agent->plans.front().error.empty());
  EXPECT_LT(agent->feetPosition().x, 7.0f);
  EXPECT_EQ(agent->arrivals, 0);

  door->SetEnabled(false);  // the door opens
  Frames(2);
  EXPECT_TRUE(Query(kRoomA, kRoomB).found) << "the mesh should reflect the switch within two frames";
  EXPECT_TRUE(surface->upToDate());
  ASSERT_TRUE(RunUntil([&] { return agent->arrivals > 0; }, 10));
  EXPECT_TRUE(agent->plans.back().found);
  EXPECT_GT(agent->feetPosition().x, 7.0f);
}

TEST_F(TwoRooms, ClosingTheDoorUnderWayMakesTheAgentRePlanAtOnce) {
  NavMeshCut* door = Door();
  door->SetEnabled(false);
  ASSERT_TRUE(surface->Build());
  RecordingAgent* agent = SpawnAgent(kRoomA);
  agent->repathRate = 100;  // only the mesh change can trigger the new plan
  agent->SetDestination(kRoomB);
  engine->RunFor(0.5);
  ASSERT_TRUE(agent->hasPath());
  door->SetEnabled(true);
  Frames(3);
  ASSERT_GE(agent->plans.size(), 2u);
  EXPECT_FALSE(agent->plans.back().found);
  EXPECT_FALSE(agent->hasPath());
}

TEST_F(TwoRooms, CutsCountWhenAddedMovedOrDestroyedAtRunTime) {
  ASSERT_TRUE(surface->Build());
  ASSERT_TRUE(Query(kRoomA, kRoomB).found);
  NavMeshCut* door = Door();  // a scaffold put up after the build
  Frames(2);
  EXPECT_FALSE(Query(kRoomA, kRoomB).found);
  door->transform()->SetPosition({3, 1, 5});  // moved out of the doorway
  Frames(2);
  EXPECT_TRUE(Query(kRoomA, kRoomB).found);
  door->transform()->SetPosition({7, 1, 3});
  Frames(2);
  EXPECT_FALSE(Query(kRoomA, kRoomB).found);
  GameObject::Destroy(door->gameObject());
  Frames(3);
  EXPECT_TRUE(Query(kRoomA, kRoomB).found);
}

TEST_F(TwoRooms, ACutThatCarvesOnlyAtRestLiftsWhileMovingAndCutsWhereItStops) {
  ASSERT_TRUE(surface->Build());
  NavMeshCut* van = AddCut({3, 1, 5}, {0.2f, 2, 2}, 0, "van");
  van->carveOnlyStationary = true;
  van->timeToStationary = 0.5f;
  Frames(2);
  // Driven across the doorway a little each frame: the way stays open.
  for (int i = 0; i <= 40; ++i) {
    van->transform()->SetPosition({7, 1, 5 - i * 0.05f});
    Frames(1);
    ASSERT_TRUE(Query(kRoomA, kRoomB).found) << "lifted while moving, frame " << i;
  }
  // Stopped in the doorway: it cuts there once it has kept still long enough.
  const double stoppedAt = engine->clock().time;
  ASSERT_TRUE(RunUntil([&] { return !Query(kRoomA, kRoomB).found; }, 1.0));
  EXPECT_GE(engine->clock().time - stoppedAt, 0.5 - 1.5 / 60.0) << "not before it has kept still";
  // Moved away and stopped: the doorway opens again.
  van->transform()->SetPosition({3, 1, 5});
  Frames(2);
  EXPECT_TRUE(Query(kRoomA, kRoomB).found);
  Frames(40);
  EXPECT_TRUE(Query(kRoomA, kRoomB).found);
}

TEST_F(TwoRooms, ARebuildKeepsTheCutsThatAreOn) {
  Door();
  ASSERT_TRUE(surface->Build());
  ASSERT_TRUE(surface->Rescan());
  EXPECT_FALSE(Query(kRoomA, kRoomB).found);
}

// A thin cut, 6 m long, lying along the object's forward axis in an open
// yard: the yaw must turn it the way the object turns.
TEST_F(NavTest, ACutTurnsWithItsObjectsYaw) {
  Floor(0, 0, 12, 12);
  struct Case {
    float yaw;
    Vec3 blocked, free;
  };
  const Vec3 c{6, 0, 6};
  const Case cases[] = {
      {0, c + Vec3(0, 0, 2), c + Vec3(2, 0, 0)},
      {90, c + Vec3(2, 0, 0), c + Vec3(0, 0, 2)},
      {45, c + Vec3(1.5f, 0, 1.5f), c + Vec3(1.5f, 0, -1.5f)},  // forward turns from +Z towards +X
      {-45, c + Vec3(-1.5f, 0, 1.5f), c + Vec3(1.5f, 0, 1.5f)},
  };
  NavMeshCut* cut = AddCut({6, 1, 6}, {0.2f, 2, 6});
  ASSERT_TRUE(surface->Build());
  for (const Case& k : cases) {
    SCOPED_TRACE(k.yaw);
    cut->transform()->SetEulerAngles({0, k.yaw, 0});
    Frames(2);
    EXPECT_FALSE(Walkable(k.blocked + Vec3(0, 0.1f, 0)));
    EXPECT_TRUE(Walkable(k.free + Vec3(0, 0.1f, 0)));
  }
}

TEST_F(NavTest, MoreCutsThanTheMeshHoldsAreLoggedNotLost) {
  Floor(0, 0, 12, 12);
  surface->settings.maxObstacles = 2;
  ASSERT_TRUE(surface->Build());
  AddCut({2, 1, 2}, {0.5f, 2, 0.5f}, 0, "crate1");
  AddCut({4, 1, 2}, {0.5f, 2, 0.5f}, 0, "crate2");
  AddCut({6, 1, 2}, {0.5f, 2, 0.5f}, 0, "crate3");
  Frames(2);
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_NE(problems[0].find("crate3"), std::string::npos) << problems[0];
  EXPECT_FALSE(Walkable({2, 0.1f, 2}));
  EXPECT_FALSE(Walkable({4, 0.1f, 2}));
  EXPECT_TRUE(Walkable({6, 0.1f, 2}));
}

}  // namespace
}  // namespace engine::testing
