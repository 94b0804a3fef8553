// Mesh colliders authored with a model: they stop rays and characters, and
// the navigation mesh is baked over them.

#include <gtest/gtest.h>

#include "../navigation/NavFixture.h"
#include "GlbFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/model/ModelTypes.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine::testing {
namespace {

// Gives a physics world colliders made from a model's nodes and probes them with rays, a walking
// character and a navigation bake. SetUp writes the model file, adds the physics world and then
// installs the library, all before a test makes a collider. In the model the wall stands at z = 5
// and ends at x = 7, and the expected numbers follow from that.
class ModelCollider : public NavTest {
 protected:
  void SetUp() override {
    NavTest::SetUp();
    // Each test has a folder named after itself, so tests run side by side do not share files;
    // remove_all clears what an earlier run left.
    dir = std::filesystem::path(::testing::TempDir()) /
          ("velorin_model_collider_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::remove_all(dir);
    FloorAndWall().Write(dir / "models/yard.glb");
    physics = engine->AddSystem(std::make_unique<PhysicsWorld>(*engine));
    InstallModels(*engine, dir.string());
  }
  void TearDown() override {
    NavTest::TearDown();
    std::filesystem::remove_all(dir);
  }
  MeshCollider* Collide(const std::string& node, const Vec3& at = Vec3(0)) {
    GameObject* o = engine->CreateObject(node.empty() ? "yard" : node);
    // Kept inactive until the place, model and node are set, so the collider wakes with all of
    // them.
    o->SetActive(false);
    o->transform()->SetPosition(at);
    auto* c = o->AddComponent<MeshCollider>();
    c->model = "models/yard.glb";
    c->node = node;
    o->SetActive(true);
    return c;
  }
  std::filesystem::path dir;
  // Not owned: the engine holds the system it was given.
  PhysicsWorld* physics = nullptr;
};

TEST_F(ModelCollider, AWallFromAModelStopsARayWhereTheModelPutsIt) {
  Collide("Wall", {0, 0, 10});
  RaycastHit hit;
  ASSERT_TRUE(physics->Raycast({2, 1, 0}, {0, 0, 1}, &hit, 100));
  EXPECT_NEAR(hit.point.z, 15.0f, 1e-3f) << "the wall's plane at z = 5 in the model, moved 10 on";
  EXPECT_FALSE(physics->Raycast({8, 1, 0}, {0, 0, 1}, &hit, 100)) << "the gap beyond x = 7";
  // The ray rises from y = -1 to y = 4 at z = 12, which is z = 2 in the model, where it would
  // cross the floor if the collider had taken that in as well.
  EXPECT_FALSE(physics->Raycast({2, -1, 12}, {0, 1, 0}, &hit, 5)) << "only the wall's node, not the floor";
}

TEST_F(ModelCollider, ACharacterWalkingIntoTheModelsWallStopsAtIt) {
  Collide("");
  GameObject* o = engine->CreateObject("walker");
  o->transform()->SetPosition({2, 0.05f, 2});
  auto* body = o->AddComponent<CharacterController>();
  body->height = 1.6f;
  body->radius = 0.3f;
  // Half of the 1.6 m height, which puts the capsule's foot at the object's own position.
  body->center = {0, 0.8f, 0};
  for (int i = 0; i < 120; ++i) {
    // 120 moves of 0.05 m would carry the walker from z = 2 to z = 8, well past the wall. The
    // small downward part keeps it pressed to the floor so that isGrounded can hold.
    body->Move({0, -0.05f, 0.05f});
    engine->Step(1.0f / 60.0f);
  }
  // The capsule's centre should stop one radius short, near 5 - 0.3 = 4.7; the bound leaves a
  // centimetre of slack, and the next one shows that the walker did reach the wall.
  EXPECT_LT(o->transform()->position().z, 5.0f - 0.29f) << "held by the wall";
  EXPECT_GT(o->transform()->position().z, 4.5f);
  EXPECT_TRUE(body->isGrounded()) << "on the model's floor";
}

TEST_F(ModelCollider, TheNavigationMeshWalksOverTheModelsFloorAndRoundItsWall) {
  Collide("");
  // Baked after the collider is in place, since the mesh is made from what stands there at that
  // moment.
  ASSERT_TRUE(surface->Build());
  EXPECT_TRUE(Walkable({2, 0, 2}));
  EXPECT_TRUE(Walkable({2, 0, 8}));
  // Both ends have x = 2, so the straight line runs through the wall and the path has to bend past
  // x = 7.
  NavPath path = Query({2, 0, 2}, {2, 0, 8});
  ASSERT_TRUE(path.found) << path.error;
  float furthestX = 0;
  for (const Vec3& c : path.corners) furthestX = std::max(furthestX, c.x);
  EXPECT_GT(furthestX, 7.0f) << "round the end of the wall";
}

TEST_F(ModelCollider, ANodeTheModelLacksLeavesTheColliderInertWithAMessage) {
  MeshCollider* c = Collide("Roof");
  EXPECT_TRUE(c->triangles().empty());
  int n = 0;
  for (const std::string& p : problems)
    n += p.find("models/yard.glb node 'Roof': the file has no node 'Roof'") != std::string::npos;
  EXPECT_EQ(n, 1) << (problems.empty() ? "" : problems.front());
}

}  // namespace
}  // namespace engine::testing
