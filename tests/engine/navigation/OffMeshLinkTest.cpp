/*
 * Checks links that carry an agent between parts of the mesh that do not join: a ladder up a block
 * and a jump across a pit. Each test adds its link before Build, then either queries a path
 * directly or lets a spawned agent walk it. The agent tests sample the agent's state inside the
 * RunUntil predicate and judge the recorded plans, link events and arrivals afterwards.
 */
#include "NavFixture.h"

namespace engine::testing {
namespace {

// Ground at y = 0 and a 3 m high block (x 6..10) whose top is only reached
// by a ladder link on its face.
struct LadderLevel : NavTest {
  void SetUp() override {
    NavTest::SetUp();
    Floor(0, 0, 10, 6);
    Box({6, 0, 0}, {10, 3, 6});
  }
  NavMeshLink* Ladder(bool bidirectional) {
    // The foot is 0.4 m in front of the block's face at x = 6 and the head 0.6 m in from its edge,
    // so both ends lie on a floor and not on the edge between them.
    return AddLink({5.6f, 0, 3}, {6.6f, 3, 3}, NavLinkKind::Ladder, bidirectional);
  }
  static constexpr Vec3 kBottom{1, 0, 3};
  static constexpr Vec3 kTop{9, 3, 3};
};

TEST_F(LadderLevel, AnAgentClimbsTheLadderAndSaysSoWhileOnIt) {
  NavMeshLink* ladder = Ladder(false);
  ASSERT_TRUE(surface->Build());
  RecordingAgent* agent = SpawnAgent(kBottom);
  agent->SetDestination(kTop);
  // Each flag starts at the value that fails its check, so a phase that is never sampled cannot
  // pass unnoticed. The same goes for lowest and highest.
  bool lastPartBefore = true, traversed = false, lastPartAfter = false;
  float lowest = 99, highest = -99;
  ASSERT_TRUE(RunUntil(
      [&] {
        // Overwritten until the link begins, so it keeps the last sample taken before the climb.
        if (!traversed && !agent->traversingOffMeshLink() && agent->hasPath())
          lastPartBefore = agent->onLastPartOfPath();
        if (agent->traversingOffMeshLink()) {
          traversed = true;
          EXPECT_EQ(agent->currentLink().kind, NavLinkKind::Ladder);
          EXPECT_EQ(agent->currentLink().link.get(), ladder);
          EXPECT_FALSE(agent->onLastPartOfPath());
          lowest = std::min(lowest, agent->feetPosition().y);
          highest = std::max(highest, agent->feetPosition().y);
        }
        if (traversed && !agent->traversingOffMeshLink() && agent->hasPath()) lastPartAfter = agent->onLastPartOfPath();
        return agent->arrivals > 0;
      },
      30));
  ASSERT_TRUE(agent->plans.front().found);
  EXPECT_EQ(agent->plans.front().linkCount, 1);
  EXPECT_FALSE(lastPartBefore);
  EXPECT_TRUE(traversed);
  EXPECT_TRUE(lastPartAfter);
  EXPECT_LT(lowest, 0.5f);
  EXPECT_GT(highest, 2.5f);
  ASSERT_EQ(agent->linksStarted.size(), 1u);
  ASSERT_EQ(agent->linksEnded.size(), 1u);
  EXPECT_NEAR(agent->linksStarted[0].start.y, 0.1f, 0.2f);
  EXPECT_NEAR(agent->linksStarted[0].end.y, 3.1f, 0.2f);
  EXPECT_NEAR(agent->feetPosition().y, 3.0f, 0.2f);
  EXPECT_LE(Flat(agent->feetPosition(), kTop), agent->endReachedDistance + 1e-3f);
}

TEST_F(LadderLevel, OneWayLinksAreOnlyTakenFromTheirStart) {
  struct Case {
    bool bidirectional;
    Vec3 from, to;
    bool found;
  };
  const Case cases[] = {
      {false, kBottom, kTop, true},
      {false, kTop, kBottom, false},
      {true, kBottom, kTop, true},
      {true, kTop, kBottom, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "bidirectional " << c.bidirectional << " from y " << c.from.y);
    NavMeshLink* l = Ladder(c.bidirectional);
    ASSERT_TRUE(surface->Build());
    EXPECT_EQ(Query(c.from, c.to).found, c.found);
    // This case's ladder has to be gone before the next build, or two links would share the same
    // ends and a leftover one could answer the next query.
    GameObject::Destroy(l->gameObject());
    Frames(1);
  }
}

TEST_F(LadderLevel, ASwitchedOffLinkIsClosedUntilSwitchedOnAgain) {
  NavMeshLink* ladder = Ladder(true);
  ASSERT_TRUE(surface->Build());
  // There is no second Build: the switch alone must reach path queries within one frame.
  ladder->SetEnabled(false);
  Frames(1);
  EXPECT_FALSE(Query(kBottom, kTop).found);
  ladder->SetEnabled(true);
  Frames(1);
  EXPECT_TRUE(Query(kBottom, kTop).found);
}

TEST_F(NavTest, AnAgentJumpsAPitInAnArc) {
  Floor(0, 0, 4, 6);
  Floor(5.5f, 0, 10, 6);
  AddLink({3.6f, 0, 3}, {5.9f, 0, 3}, NavLinkKind::Jump, true);
  ASSERT_TRUE(surface->Build());
  RecordingAgent* agent = SpawnAgent({1, 0, 3});
  agent->SetDestination({9, 0, 3});
  float highest = -99;
  bool overThePit = false;
  ASSERT_TRUE(RunUntil(
      [&] {
        const Vec3 p = agent->feetPosition();
        // The pit runs from x = 4 to 5.5; the narrower band leaves out the moments near either
        // edge.
        if (p.x > 4.2f && p.x < 5.3f) {
          overThePit = true;
          EXPECT_TRUE(agent->traversingOffMeshLink());
          highest = std::max(highest, p.y);
        }
        return agent->arrivals > 0;
      },
      30));
  EXPECT_TRUE(overThePit);
  ASSERT_EQ(agent->linksStarted.size(), 1u);
  EXPECT_EQ(agent->linksStarted[0].kind, NavLinkKind::Jump);
  // Both floors are at y = 0, so a straight crossing would stay near 0 and only an arc gets this
  // high.
  EXPECT_GT(highest, 0.4f);
}

}  // namespace
}  // namespace engine::testing
