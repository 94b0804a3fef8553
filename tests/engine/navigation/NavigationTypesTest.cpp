/*
 * Checks that the navigation components can be registered, filled from authored JSON, saved,
 * loaded back and run. SetUp hands the registration function to the fixture; the tests then look
 * at the type registry, at the components that types/Navigation.json creates, or at the faults a
 * small scene string raises. Three tests load that same data file, so an edit to it has to suit
 * the exact field values, the running level and the round trip alike.
 */
#include "engine/navigation/NavigationTypes.h"

#include <gtest/gtest.h>

#include "../ModuleTypesFixture.h"
#include "engine/core/Layers.h"
#include "engine/navigation/NavAgent.h"
#include "engine/navigation/NavGeometrySource.h"
#include "engine/navigation/NavMeshCut.h"
#include "engine/navigation/NavMeshLink.h"
#include "engine/navigation/NavMeshSurface.h"

namespace engine::testing {
namespace {

class NavigationTypes : public ModuleTypesTest {
 protected:
  void SetUp() override { SetUpTypes(RegisterNavigationTypes); }
};

TEST_F(NavigationTypes, TheRegistrationsHaveNoProblems) {
  std::vector<std::string> faults = types.Problems();
  // The streamed text is evaluated only when the check fails, so front() is not called on an empty
  // list.
  EXPECT_TRUE(faults.empty()) << faults.front();
  for (const char* name : {"NavMeshSurface", "NavMeshCut", "NavMeshLink", "NavGeometrySource", "NavAgent"})
    EXPECT_NE(types.FindComponent(name), nullptr) << name;
}

TEST_F(NavigationTypes, EveryAuthoredFieldArrives) {
  std::vector<GameObject*> roots = LoadData("types/Navigation.json");
  ASSERT_FALSE(roots.empty());

  auto* level = Root(roots, "Level")->GetComponent<NavGeometrySource>();
  ASSERT_NE(level, nullptr);
  // The size is asserted before indexing: a failed ASSERT leaves the test, so the element reads
  // below stay in range.
  ASSERT_EQ(level->boxes.size(), 3u);
  EXPECT_EQ(level->boxes[1].center, Vec3(0, 1.25f, -1.75f));
  EXPECT_EQ(level->boxes[1].size, Vec3(0.4f, 2.5f, 2.5f));
  ASSERT_EQ(level->vertices.size(), 4u);
  EXPECT_EQ(level->vertices[2], Vec3(8, 0, 1));
  // Two triangles over the four vertices, sharing the edge from 0 to 2; the order within each
  // triple counts, since it sets the winding.
  EXPECT_EQ(level->indices, (std::vector<int>{0, 2, 1, 0, 3, 2}));

  auto* surface = Root(roots, "NavMesh")->GetComponent<NavMeshSurface>();
  ASSERT_NE(surface, nullptr);
  const NavMeshSettings& s = surface->settings;
  // Floats are compared exactly here and below, so a value that picks up a rounding error between
  // the JSON and the field fails.
  EXPECT_EQ(s.agentRadius, 0.25f);
  EXPECT_EQ(s.agentHeight, 0.5f);
  EXPECT_EQ(s.standingHeight, 1.5f);
  EXPECT_EQ(s.agentClimb, 0.3f);
  EXPECT_EQ(s.maxSlope, 40.0f);
  EXPECT_EQ(s.cellSize, 0.1f);
  EXPECT_EQ(s.cellHeight, 0.05f);
  EXPECT_EQ(s.tileSize, 32);
  EXPECT_EQ(s.maxSimplificationError, 1.1f);
  EXPECT_EQ(s.maxObstacles, 16);
  EXPECT_EQ(s.maxLayersPerTile, 4);
  EXPECT_EQ(surface->layers, Layers::MaskOf(0));
  EXPECT_TRUE(surface->buildOnStart);
  EXPECT_TRUE(surface->showDebug);
  EXPECT_EQ(surface->maxTileBuildsPerFrame, 8);

  auto* cut = Root(roots, "Doorway")->GetComponent<NavMeshCut>();
  ASSERT_NE(cut, nullptr);
  EXPECT_EQ(cut->center, Vec3(0, 0.25f, 0));
  EXPECT_EQ(cut->size, Vec3(1.2f, 2, 1.4f));
  EXPECT_EQ(cut->updateDistance, 0.2f);
  EXPECT_EQ(cut->updateAngle, 10.0f);

  auto* link = Root(roots, "Jump")->GetComponent<NavMeshLink>();
  ASSERT_NE(link, nullptr);
  EXPECT_EQ(link->start, Vec3(-1, 0, 2));
  EXPECT_EQ(link->end, Vec3(1, 0, 2));
  EXPECT_FALSE(link->bidirectional);
  EXPECT_EQ(link->kind, NavLinkKind::Jump);
  EXPECT_EQ(link->radius, 0.4f);

  auto* agent = Root(roots, "Rod")->GetComponent<NavAgent>();
  ASSERT_NE(agent, nullptr);
  EXPECT_EQ(agent->maxSpeed, 3.0f);
  EXPECT_EQ(agent->endReachedDistance, 0.2f);
  EXPECT_EQ(agent->slowdownDistance, 0.5f);
  EXPECT_EQ(agent->rotationSpeed, 180.0f);
  EXPECT_EQ(agent->repathRate, 0.25f);
  EXPECT_TRUE(agent->canMove);
  EXPECT_TRUE(agent->canSearch);
  EXPECT_FALSE(agent->isStopped);
  EXPECT_FALSE(agent->enableRotation);
  EXPECT_FALSE(agent->canCrouch);
  EXPECT_EQ(agent->crouchAreaCost, 3.0f);
  EXPECT_EQ(agent->linkTriggerDistance, 0.4f);
  EXPECT_EQ(agent->jumpArcHeight, 0.8f);
  EXPECT_EQ(agent->pathOptions.startExtents, Vec3(1));
  EXPECT_EQ(agent->pathOptions.endExtents, Vec3(1.5f, 3, 1.5f));
  EXPECT_EQ(agent->pathOptions.onMeshDistance, 0.4f);
  EXPECT_TRUE(agent->pathOptions.allowPartial);
}

// The authored level builds a mesh at start; the cut closes the doorway, so
// the agent's way to the far room takes the authored one-way jump.
TEST_F(NavigationTypes, TheAuthoredLevelBuildsAndTheAgentTakesTheAuthoredJump) {
  std::vector<GameObject*> roots = LoadData("types/Navigation.json");
  ASSERT_FALSE(roots.empty());
  auto* surface = Root(roots, "NavMesh")->GetComponent<NavMeshSurface>();
  auto* agent = Root(roots, "Rod")->GetComponent<NavAgent>();
  // Nothing calls Build: the data sets buildOnStart, so the mesh and its link must exist after
  // these three frames.
  engine->Run(3, 1 / 60.0f);
  ASSERT_NE(surface->mesh(), nullptr);
  ASSERT_EQ(surface->mesh()->links().size(), 1u);
  EXPECT_EQ(surface->mesh()->links()[0].kind, NavLinkKind::Jump);

  agent->SetDestination({4, 0, 0});
  engine->Step(1 / 60.0f);
  ASSERT_TRUE(agent->hasPath()) << agent->lastPath().error;
  // The data turns allowPartial on, so having a path does not yet prove that it leads all the way;
  // a link count of 1 then shows that it uses the jump.
  EXPECT_FALSE(agent->lastPath().partial);
  EXPECT_EQ(agent->lastPath().linkCount, 1);
  engine->RunFor(8);
  EXPECT_TRUE(agent->reachedDestination());
  EXPECT_TRUE(problems.empty()) << problems.front();
}

TEST_F(NavigationTypes, TheLoadedComponentsSaveAndLoadBackUnchanged) {
  // An empty load would leave the round trip nothing to compare, so the test stops here in that
  // case.
  ASSERT_FALSE(LoadData("types/Navigation.json").empty());
  ExpectRoundTrip();
}

TEST_F(NavigationTypes, ALinkKindIsAuthoredByItsMemberName) {
  // The member is spelled Jump, so the lower-case name must be refused. Exactly one fault is
  // expected, and its text has to name both the bad value and the enum.
  auto faults = FaultsOf(R"({"kind": "scene", "version": 1, "objects": [
    {"name": "L", "components": [{"type": "NavMeshLink", "fields": {"kind": "jump"}}]}]})");
  ASSERT_EQ(faults.size(), 1u);
  EXPECT_NE(faults[0].find("\"jump\" is not a member of NavLinkKind"), std::string::npos) << faults[0];
}

}  // namespace
}  // namespace engine::testing
