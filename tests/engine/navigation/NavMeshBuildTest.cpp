#include "NavFixture.h"

#include "engine/navigation/NavDebugDraw.h"

namespace engine::testing {
namespace {

// A 10 x 10 yard with a solid pillar 2 m high in the middle: its top is a
// small walkable island nobody can reach.
struct Yard : NavTest {
  void SetUp() override {
    NavTest::SetUp();
    Floor(0, 0, 10, 10);
    Box({4.4f, 0, 4.4f}, {5.6f, 2, 5.6f});
    ASSERT_TRUE(surface->Build());
  }
};

TEST_F(Yard, ADestinationOffTheMeshResolvesToTheNearestReachablePoint) {
  struct Case {
    const char* name;
    Vec3 destination;
    bool found;
    Vec3 expectedEnd;
    float tolerance;
  };
  const Case cases[] = {
      // The pillar's top is nearer than the floor, but cannot be reached.
      {"inside the pillar", {5, 1, 5}, true, {5, 0.1f, 5}, 1.0f},
      {"in the air", {2, 1.2f, 8}, true, {2, 0.1f, 8}, 0.05f},
      {"beyond the yard's edge", {12, 0, 5}, true, {9.7f, 0.1f, 5}, 0.2f},
      {"far away", {60, 0, 60}, false, {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RecordingAgent* agent = SpawnAgent({1, 0, 1}, c.name);
    agent->SetDestination(c.destination);
    Frames(1);
    ASSERT_EQ(agent->plans.size(), 1u);
    const NavPath p = agent->plans[0];  // a copy: plans grows as it walks
    ASSERT_EQ(p.found, c.found) << p.error;
    if (!c.found) {
      EXPECT_FALSE(p.error.empty());
      GameObject::Destroy(agent->gameObject());
      continue;
    }
    if (c.destination.x == 5) {
      // Beside the pillar, on the floor, as close as the agent's radius lets it.
      EXPECT_LT(p.end.y, 0.5f);
      EXPECT_LT(Flat(p.end, c.destination), 1.0f);
    } else {
      EXPECT_LT(glm::length(p.end - c.expectedEnd), c.tolerance);
    }
    ASSERT_TRUE(RunUntil([&] { return agent->arrivals > 0; }, 20));
    EXPECT_LE(Flat(agent->feetPosition(), p.end), agent->endReachedDistance + 1e-3f);
    // Re-planned from every step of the way, it still resolves to the same point.
    for (const NavPath& later : agent->plans) EXPECT_LT(glm::length(later.end - p.end), 0.05f);
    GameObject::Destroy(agent->gameObject());
  }
}

TEST_F(Yard, TheInsideOfASolidBoxIsNotWalkable) {
  EXPECT_FALSE(Walkable({5, 0.1f, 5}));
  EXPECT_TRUE(Walkable({5, 2.1f, 5}));  // its top is
  EXPECT_TRUE(Walkable({2, 0.1f, 2}));
}

TEST_F(Yard, PartialPathsToBlockedDestinationsCanBeAskedFor) {
  // The island on the pillar is on the mesh but out of reach.
  const Vec3 island{5, 2.1f, 5};
  RecordingAgent* agent = SpawnAgent({1, 0, 1});
  agent->SetDestination(island);
  Frames(1);
  EXPECT_FALSE(agent->plans.back().found);
  agent->pathOptions.allowPartial = true;
  agent->SetDestination(island);
  Frames(1);
  EXPECT_TRUE(agent->plans.back().found);
  EXPECT_TRUE(agent->plans.back().partial);
  EXPECT_LT(agent->plans.back().end.y, 0.5f);
}

TEST_F(Yard, DebugLinesOutlineTheMeshAndFollowTheAgentsPath) {
  std::vector<NavDebugLine> lines = surface->DebugLines();
  ASSERT_FALSE(lines.empty());
  for (const NavDebugLine& l : lines) {
    EXPECT_GE(std::min(l.a.x, l.b.x), -0.01f);
    EXPECT_LE(std::max(l.a.x, l.b.x), 10.01f);
  }
  RecordingAgent* agent = SpawnAgent({1, 0, 1});
  agent->SetDestination({9, 0, 9});
  Frames(2);
  std::vector<NavDebugLine> path;
  AppendNavPathLines(*agent, path);
  ASSERT_GE(path.size(), 2u);
  EXPECT_LT(Flat(path.front().a, agent->feetPosition()), 0.01f);
  bool reachesEnd = false;
  for (const NavDebugLine& l : path) reachesEnd |= Flat(l.b, {9, 0, 9}) < 0.01f;
  EXPECT_TRUE(reachesEnd);
}

TEST_F(NavTest, LinksAreDrawnBetweenTheirEndsInTheirKindsColour) {
  Floor(0, 0, 6, 6);
  AddLink({1, 0, 1}, {5, 0, 5}, NavLinkKind::Jump, false);
  ASSERT_TRUE(surface->Build());
  std::vector<NavDebugLine> lines;
  AppendNavLinkLines(*surface->mesh(), lines);
  ASSERT_FALSE(lines.empty());
  float nearStart = 99, nearEnd = 99;
  for (const NavDebugLine& l : lines) {
    nearStart = std::min(nearStart, Flat(l.a, {1, 0, 1}));
    nearEnd = std::min(nearEnd, Flat(l.b, {5, 0, 5}));
    EXPECT_GT(l.c.b, 0.5f);  // jumps are magenta
  }
  EXPECT_LT(nearStart, 0.6f);
  EXPECT_LT(nearEnd, 0.6f);
}

// A wall across a 14 x 6 hall at x 6..7.5 (thick, so the passage has a
// floor of its own) with one opening whose ceiling height varies.
struct LowPassage : NavTest {
  void Build(float ceiling) {
    Floor(0, 0, 14, 6);
    Wall(6, 0, 7.5f, 2.5f);
    Wall(6, 3.5f, 7.5f, 6);
    Box({6, ceiling, 2.5f}, {7.5f, 2.5f, 3.5f});
    ASSERT_TRUE(surface->Build());
  }
};

TEST_F(LowPassage, CrawlPassagesStayWalkableAndAreMarkedAsSuch) {
  struct Case {
    float ceiling;
    bool foundCrouching, foundStanding;
    bool crouchArea;
  };
  const Case cases[] = {
      {0.8f, true, false, true},    // crawl through
      {2.0f, true, true, false},    // walk through
      {0.3f, false, false, false},  // too low even crouched
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ceiling);
    level->boxes.clear();
    Build(c.ceiling);
    EXPECT_EQ(Query({2, 0, 3}, {12, 0, 3}, true).found, c.foundCrouching);
    EXPECT_EQ(Query({2, 0, 3}, {12, 0, 3}, false).found, c.foundStanding);
    dtQueryFilter any;
    dtPolyRef ref;
    Vec3 nearest;
    if (surface->mesh()->FindNearest({6.75f, 0.1f, 3}, {0.05f, 0.3f, 0.05f}, any, ref, nearest))
      EXPECT_EQ(surface->mesh()->AreaOf(ref) == kNavAreaCrouch, c.crouchArea);
    else
      EXPECT_FALSE(c.crouchArea);
  }
}

TEST_F(LowPassage, AnAgentCrawlsThroughAndKnowsWhileInThePassage) {
  Build(0.8f);
  RecordingAgent* agent = SpawnAgent({2, 0, 3});
  agent->SetDestination({12, 0, 3});
  bool crouched = false;
  ASSERT_TRUE(RunUntil(
      [&] {
        crouched |= agent->inCrouchArea();
        return agent->arrivals > 0;
      },
      20));
  EXPECT_TRUE(crouched);
  EXPECT_FALSE(agent->inCrouchArea());

  RecordingAgent* tall = SpawnAgent({2, 0, 3}, "tall");
  tall->canCrouch = false;
  tall->SetDestination({12, 0, 3});
  Frames(1);
  ASSERT_FALSE(tall->plans.empty());
  EXPECT_FALSE(tall->plans.back().found);
}

TEST_F(NavTest, ARescanPicksUpGeometryAddedSinceAndAgentsRePlan) {
  Floor(0, 0, 10, 4);
  ASSERT_TRUE(surface->Build());
  RecordingAgent* agent = SpawnAgent({1, 0, 2});
  agent->repathRate = 100;
  agent->canMove = false;
  agent->SetDestination({9, 0, 2});
  Frames(1);
  ASSERT_TRUE(agent->plans.back().found);
  Wall(4.9f, 0, 5.1f, 4);  // rubble fills the corridor
  ASSERT_TRUE(surface->Rescan());
  Frames(1);
  EXPECT_FALSE(agent->plans.back().found);
}

TEST_F(NavTest, BadLevelDataIsLoggedByNameAndTheRestIsUsed) {
  Floor(0, 0, 10, 10);
  auto* broken = engine->CreateObject("broken stairs")->AddComponent<NavGeometrySource>();
  broken->vertices = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}};
  broken->indices = {0, 1, 7};
  broken->boxes.push_back({{0, 0, 0}, {1, -1, 1}});
  ASSERT_TRUE(surface->Build());
  ASSERT_EQ(problems.size(), 2u);
  for (const std::string& p : problems) EXPECT_NE(p.find("broken stairs"), std::string::npos) << p;
  EXPECT_NE(problems[0].find("box 0"), std::string::npos) << problems[0];
  EXPECT_NE(problems[1].find("index 2 is 7"), std::string::npos) << problems[1];
  EXPECT_TRUE(Query({1, 0, 1}, {9, 0, 9}).found);
}

TEST_F(NavTest, ASceneWithoutGeometryHasNoMeshAndAgentsWaitQuietly) {
  level->boxes.clear();
  EXPECT_FALSE(surface->Build());
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_NE(problems[0].find("no walkable geometry"), std::string::npos) << problems[0];
  EXPECT_EQ(surface->mesh(), nullptr);
  RecordingAgent* agent = SpawnAgent({1, 0, 1});
  agent->SetDestination({5, 0, 5});
  engine->RunFor(1.0);
  EXPECT_TRUE(agent->plans.empty());
  EXPECT_EQ(agent->feetPosition(), Vec3(1, 0, 1));
}

TEST_F(NavTest, BadSettingsAreRefusedWithTheReason) {
  Floor(0, 0, 4, 4);
  surface->settings.agentHeight = 0.1f;
  EXPECT_FALSE(surface->Build());
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_NE(problems[0].find("agent height"), std::string::npos) << problems[0];
}

TEST_F(NavTest, TheSurfaceBuildsWhenTheSceneStartsAndAPersistentAgentFindsTheNextScenesMesh) {
  Floor(0, 0, 10, 10);
  RecordingAgent* agent = SpawnAgent({1, 0, 1});
  agent->SetDestination({8, 0, 8});
  Frames(2);  // Start builds the mesh; the agent plans the frame after
  EXPECT_NE(surface->mesh(), nullptr);
  ASSERT_FALSE(agent->plans.empty());
  EXPECT_TRUE(agent->plans.back().found);

  // The scene goes; the agent survives it and waits for the next mesh.
  GameObject::Destroy(surface->gameObject());
  Frames(2);  // gone at the end of the first
  EXPECT_FALSE(agent->hasPath());
  auto* next = engine->CreateObject("next navmesh")->AddComponent<NavMeshSurface>();
  (void)next;
  const std::size_t before = agent->plans.size();
  Frames(3);
  ASSERT_GT(agent->plans.size(), before);
  EXPECT_TRUE(agent->plans.back().found);
}

}  // namespace
}  // namespace engine::testing
