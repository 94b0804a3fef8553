// A level made of physics colliders only: the mesh is baked from the static
// ones, and an agent with a character controller walks it with real
// collisions.
#include "NavFixture.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine::testing {
namespace {

struct ColliderLevel : NavTest {
  void SetUp() override {
    NavTest::SetUp();
    engine->AddSystem(std::make_unique<PhysicsWorld>(*engine));
    Solid("floor", {6, -0.1f, 6}, {12, 0.2f, 12});
    Solid("wall", {6, 1.25f, 4.5f}, {0.3f, 2.5f, 9});  // a gap at the far end
  }
  BoxCollider* Solid(const std::string& name, const Vec3& at, const Vec3& size) {
    GameObject* o = engine->CreateObject(name);
    o->transform()->SetPosition(at);
    auto* b = o->AddComponent<BoxCollider>();
    b->size = size;
    return b;
  }
};

TEST_F(ColliderLevel, StaticCollidersAreBakedWhileTriggersBodiesAndSwitchedOffOnesAreNot) {
  // Each of these would cover the middle of the room's left half if it counted.
  Solid("trigger", {2, 1, 6}, {2, 2, 2})->isTrigger = true;
  BoxCollider* crate = Solid("crate", {2, 1, 2}, {1, 2, 1});
  crate->gameObject()->AddComponent<Rigidbody>();
  Solid("off", {3.5f, 1, 10}, {1, 2, 1})->SetEnabled(false);
  ASSERT_TRUE(surface->Build());

  EXPECT_TRUE(Walkable({2, 0, 6})) << "a trigger blocks nothing";
  EXPECT_TRUE(Walkable({2, 0, 2})) << "a loose body is not level geometry";
  EXPECT_TRUE(Walkable({3.5f, 0, 10})) << "a disabled collider is out";
  EXPECT_FALSE(Walkable({6, 0, 2})) << "the wall is solid";
  EXPECT_TRUE(Walkable({10, 0, 2}));

  surface->useColliders = false;
  EXPECT_FALSE(surface->Build()) << "without colliders this level has no geometry";
}

TEST_F(ColliderLevel, AnAgentWithACharacterControllerWalksRoundTheWallOnTheFloor) {
  ASSERT_TRUE(surface->Build());
  RecordingAgent* agent = SpawnAgent({2, 0.05f, 2});
  auto* body = agent->gameObject()->AddComponent<CharacterController>();
  body->height = 1.55f;
  body->radius = 0.3f;
  body->center = {0, 0.8f, 0};
  agent->SetDestination({10, 0, 2});
  float lowest = 1e9f, highest = -1e9f;
  bool arrived = RunUntil(
      [&] {
        const Vec3 p = agent->feetPosition();
        lowest = std::min(lowest, p.y);
        highest = std::max(highest, p.y);
        return agent->arrivals > 0;
      },
      30);
  ASSERT_TRUE(arrived);
  EXPECT_LE(Flat(agent->feetPosition(), {10, 0, 2}), agent->endReachedDistance + 0.05f);
  EXPECT_TRUE(agent->grounded());
  // The feet stay on the floor, neither sinking into it nor floating on the mesh.
  EXPECT_GT(lowest, -0.05f);
  EXPECT_LT(highest, 0.2f);

  agent->SetCapsule({0.3f, 0.4f, {0, 0.2f, 0}});  // a crouch reaches the controller
  EXPECT_FLOAT_EQ(body->height, 0.4f);
}

}  // namespace
}  // namespace engine::testing
