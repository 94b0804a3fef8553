/*
 * Sends an agent across a room with a dividing wall and checks when it plans, moves, turns and
 * reports its arrival. SetUp bakes the mesh before each test body, so a test only spawns an agent,
 * sets its switches and destination and runs the engine. The results are read from the agent's
 * recorded plans, its arrival count and the position of its feet. The last test puts a mover
 * component on the agent's object, which then decides where the body really goes.
 */
#include "NavFixture.h"

namespace engine::testing {
namespace {

// A 12 x 12 room split by a wall at x = 6 that leaves a gap at the far end.
struct AroundAWall : NavTest {
  void SetUp() override {
    NavTest::SetUp();
    Floor(0, 0, 12, 12);
    Wall(5.85f, 0, 6.15f, 9);
    ASSERT_TRUE(surface->Build());
  }
  // Strict comparisons, so feet exactly on a face do not count as inside.
  static bool InsideWall(const Vec3& p) { return p.x > 5.85f && p.x < 6.15f && p.z < 9; }
};

TEST_F(AroundAWall, AgentGoesRoundTheWallArrivesWithinToleranceAndSaysSoOnce) {
  RecordingAgent* agent = SpawnAgent({2, 0, 2});
  agent->SetDestination({10, 0, 2});
  bool crossedWall = false;
  bool arrived = RunUntil(
      [&] {
        crossedWall |= InsideWall(agent->feetPosition());
        return agent->arrivals > 0;
      },
      30);
  ASSERT_TRUE(arrived);
  ASSERT_FALSE(agent->plans.empty());
  const NavPath first = agent->plans.front();
  ASSERT_TRUE(first.found);
  bool bends = false;
  // The wall ends at z = 9, so a route round it needs a corner near or beyond that end; a straight
  // line would stay at z = 2.
  for (const Vec3& c : first.corners) bends |= c.z > 8.5f;
  EXPECT_TRUE(bends) << "the path should lead through the gap at the far end";
  EXPECT_FALSE(crossedWall);
  EXPECT_LE(Flat(agent->feetPosition(), {10, 0, 2}), agent->endReachedDistance + 1e-3f);
  EXPECT_TRUE(agent->reachedDestination());

  engine->RunFor(3.0);  // periodic re-plans go on; arrival is not reported again
  EXPECT_EQ(agent->arrivals, 1);
  // Shows that plans were really made again; without them, the single arrival above would prove
  // little.
  EXPECT_GT(agent->plans.size(), 2u);
}

TEST_F(AroundAWall, SettingTheSameDestinationAgainIsANewTripReportedAgain) {
  RecordingAgent* agent = SpawnAgent({2, 0, 2});
  agent->SetDestination({3, 0, 2});
  ASSERT_TRUE(RunUntil([&] { return agent->arrivals == 1; }, 5));
  agent->SetDestination({3, 0, 2});
  // The agent already stands at the goal, so one second is plenty. If the repeated destination
  // were ignored, the count would stay at 1 and this would time out.
  ASSERT_TRUE(RunUntil([&] { return agent->arrivals == 2; }, 1));
}

TEST_F(AroundAWall, SlowsToArriveAndTurnsTowardsItsMotion) {
  RecordingAgent* agent = SpawnAgent({1, 0, 4});
  agent->maxSpeed = 2.0f;
  agent->slowdownDistance = 1.0f;
  agent->SetDestination({5, 0, 4});
  // Both start at values that fail, so a distance band that is never sampled is noticed.
  float farSpeed = 0, nearSpeed = 99;
  ASSERT_TRUE(RunUntil(
      [&] {
        const float left = Flat(agent->feetPosition(), {5, 0, 4});
        const float speed = glm::length(agent->velocity());
        // This band lies outside the 1 m slowdown distance, so the agent should be at its full 2
        // m/s here.
        if (left > 1.5f && left < 2.5f) farSpeed = speed;
        if (left < 0.5f && left > agent->endReachedDistance) nearSpeed = std::min(nearSpeed, speed);
        return agent->arrivals > 0;
      },
      10));
  EXPECT_NEAR(farSpeed, 2.0f, 0.05f);
  // With less than half of the slowdown distance left, the speed must have dropped to about half
  // of the maximum.
  EXPECT_LT(nearSpeed, 1.1f);
  // Walking towards +X: the forward axis points there.
  EXPECT_GT(agent->transform()->forward().x, 0.99f);
}

TEST_F(AroundAWall, RotationSwitchedOffKeepsTheHeading) {
  RecordingAgent* agent = SpawnAgent({1, 0, 4});
  agent->enableRotation = false;
  agent->SetDestination({5, 0, 4});
  ASSERT_TRUE(RunUntil([&] { return agent->arrivals > 0; }, 10));
  // The walk leads towards +X, so a forward axis still along +Z means that the heading was left
  // alone.
  EXPECT_GT(agent->transform()->forward().z, 0.999f);
}

TEST_F(AroundAWall, MovementAndSearchSwitches) {
  struct Case {
    const char* name;
    bool canMove, canSearch, isStopped;
    bool expectPlans, expectMotion;
  };
  const Case cases[] = {
      {"free", true, true, false, true, true},
      {"may not move", false, true, false, true, false},
      {"stopped", true, true, true, true, false},
      {"may not search", true, false, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RecordingAgent* agent = SpawnAgent({1, 0, 4}, c.name);
    agent->canMove = c.canMove;
    agent->canSearch = c.canSearch;
    agent->isStopped = c.isStopped;
    agent->SetDestination({4, 0, 4});
    engine->RunFor(1.0);
    EXPECT_EQ(!agent->plans.empty(), c.expectPlans);
    EXPECT_EQ(Flat(agent->feetPosition(), {1, 0, 4}) > 0.5f, c.expectMotion);
    // Removed so that the next case's agent starts alone from the same spot.
    GameObject::Destroy(agent->gameObject());
    Frames(1);
  }
}

TEST_F(AroundAWall, RePlansOnItsPeriodAndAtOnceWhenTheDestinationChanges) {
  RecordingAgent* agent = SpawnAgent({1, 0, 1});
  agent->repathRate = 0.5f;
  // Held still, the agent cannot arrive or leave its path, which leaves the period as the reason
  // to plan again.
  agent->canMove = false;
  agent->SetDestination({4, 0, 4});
  Frames(1);
  ASSERT_EQ(agent->plans.size(), 1u);
  engine->RunFor(2.0);
  // Two seconds at 0.5 s make 4 periods, and with the first plan 5 in total; the bounds allow one
  // either way for frame timing.
  EXPECT_GE(agent->plans.size(), 4u);
  EXPECT_LE(agent->plans.size(), 6u);
  const std::size_t before = agent->plans.size();
  agent->SetDestination({10, 0, 10});
  Frames(1);
  ASSERT_EQ(agent->plans.size(), before + 1);
  EXPECT_NEAR(agent->plans.back().end.x, 10, 0.01f);
}

TEST_F(AroundAWall, AHookThatRefusesTheMoveKeepsTheBodyWhereItIs) {
  RecordingAgent* agent = SpawnAgent({1, 0, 4});
  agent->refuseMoves = true;
  agent->SetDestination({4, 0, 4});
  engine->RunFor(1.0);
  // The agent did plan, so its standing still below comes from the refused moves and not from a
  // missing path.
  EXPECT_FALSE(agent->plans.empty());
  EXPECT_LT(Flat(agent->feetPosition(), {1, 0, 4}), 1e-4f);
  EXPECT_EQ(agent->arrivals, 0);
}

TEST_F(AroundAWall, ABodyMovedByOthersIsFollowedFromWhereItNowIs) {
  RecordingAgent* agent = SpawnAgent({2, 0, 2});
  agent->SetDestination({10, 0, 2});
  engine->RunFor(0.5);
  // Put beyond the wall (a cut-scene, a tween): the old corridor is useless.
  agent->transform()->SetPosition({9, 0, 6});
  bool crossedWall = false;
  ASSERT_TRUE(RunUntil(
      [&] {
        crossedWall |= InsideWall(agent->feetPosition());
        return agent->arrivals > 0;
      },
      10));
  EXPECT_FALSE(crossedWall);
  // The new spot is about 4.1 m from the goal (1 m in x, 4 m in z), on the same side of the wall.
  // A way back to the old corridor would cost more time than the 5 s allowed.
  EXPECT_LT(engine->clock().time, 0.5 + 5.0) << "it should go straight on from the new spot";
}

// Stands in for the character controller: an unseen obstacle at x = 3 stops
// the body, whatever the mesh says.
struct BlockedMover : Component, AgentMover {
  int moves = 0;
  AgentCapsule capsule;
  // Returns where the body ended up, not where it was asked to go. Only x is limited, so motion
  // along z still goes through.
  Vec3 Move(const Vec3& delta) override {
    ++moves;
    Vec3 p = transform()->position() + delta;
    p.x = std::min(p.x, 3.0f);
    transform()->SetPosition(p);
    return p;
  }
  void Warp(const Vec3& position) override { transform()->SetPosition(position); }
  void SetCapsule(const AgentCapsule& c) override { capsule = c; }
};

TEST_F(AroundAWall, TheBodyMovesThroughTheMoverOnItsObject) {
  RecordingAgent* agent = SpawnAgent({1, 0, 4});
  // Added after the agent was spawned, so the agent has to find a mover that was not there when it
  // was created.
  auto* mover = agent->gameObject()->AddComponent<BlockedMover>();
  agent->SetCapsule({0.3f, 0.4f, {0, 0.28f, 0}});  // crouched
  EXPECT_FLOAT_EQ(mover->capsule.height, 0.4f);
  agent->SetDestination({5, 0, 4});
  engine->RunFor(3.0);
  EXPECT_GT(mover->moves, 100);
  EXPECT_NEAR(agent->feetPosition().x, 3.0f, 1e-4f);
  // The agent's own idea of its position must follow the stopped body and not run ahead towards x
  // = 5.
  EXPECT_EQ(agent->simulatedPosition(), agent->feetPosition());
  EXPECT_EQ(agent->arrivals, 0);
}

}  // namespace
}  // namespace engine::testing
