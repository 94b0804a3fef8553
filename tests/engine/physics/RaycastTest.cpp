/*
 * Checks the Physics queries against small scenes whose answers can be worked out by hand, and the
 * closest-hit ray against RaycastAll in a large random scene. Most tests place colliders and query
 * at once, without a step, so they also rely on new and moved colliders being visible to queries
 * immediately. Steps are run only where the outcome may depend on them: after a layer change, and
 * once bodies have started to move.
 */
#include <gtest/gtest.h>

#include "PhysicsFixture.h"
#include "engine/core/Random.h"
#include "engine/physics/MeshCollider.h"

namespace engine::testing {
namespace {

using RaycastTest = PhysicsTest;

TEST_F(RaycastTest, FirstHitAlongTheRayNamesColliderPointNormalAndDistance) {
  Box("far", {0, 0, 9}, {2, 2, 1});  // made first, so Bullet meets it first too
  Box("near", {0, 0, 5}, {2, 2, 1});
  RaycastHit hit;
  // The direction has length 2 on purpose: the distance must still come out in world units, 5 -
  // 0.5 = 4.5 to the near face, and not in multiples of the direction.
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 2}, hit, 100));
  EXPECT_EQ(hit.gameObject()->name(), "near");
  EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
  EXPECT_NEAR(hit.point.z, 4.5f, 1e-3f);
  EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 4.4f)) << "shorter than the distance to the box";
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 0}, 100)) << "a zero direction";
}

TEST_F(RaycastTest, RaysMeetLargeBoxesExactly) {
  Floor(0, 400);  // Bullet's own iterative ray misses such a floor by up to a centimetre
  // The floor reaches from -200 to 200, so each start lies above it. With its top at 0, a ray from
  // 0.3 straight down must report exactly that height.
  for (const float x : {0.0f, 0.45f, 1.3f, 57.0f, -180.0f}) {
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({x, 0.3f, 0.55f}, {0, -1, 0}, hit, 1)) << x;
    EXPECT_NEAR(hit.point.y, 0, 1e-4f) << x;
    EXPECT_NEAR(hit.distance, 0.3f, 1e-4f) << x;
    EXPECT_NEAR(hit.normal.y, 1, 1e-5f) << x;
  }
}

TEST_F(RaycastTest, RaysMeetCapsulesOnTheirSidesAndCaps) {
  // Radius 0.5, 1 m between the caps' centres; the third lies along X by its rotation.
  const struct {
    const char* name;
    int direction;
    Vec3 rotation;
  } capsules[] = {{"upright", 1, {0, 0, 0}}, {"along x", 0, {0, 0, 0}}, {"tipped over", 1, {0, 0, 90}}};
  // Worked out from the cap centres at 0.5 either side of the origin. The first ray runs 0.4 off
  // the axis: upright it meets the side at x = -0.5, distance 4.5; lying along X it meets the cap
  // at -0.5 - sqrt(0.25 - 0.16) = -0.8, distance 4.2. The third meets the upper cap at 0.5 + 0.4 =
  // 0.9, distance 4.1, with normal (0.3, 0.4) / 0.5. The last passes 0.6 from the axis, outside
  // the radius.
  const struct {
    Vec3 from, dir;
    float upright, alongX;  // expected distance, or -1 for no hit
    Vec3 uprightNormal;
  } rays[] = {
      {{-5, 0.4f, 0}, {1, 0, 0}, 4.5f, 4.2f, {-1, 0, 0}},  // the side, or the near cap off its centre
      {{0, 5, 0}, {0, -1, 0}, 4.0f, 4.5f, {0, 1, 0}},      // the top of the cap, or the side
      {{0.3f, 5, 0}, {0, -1, 0}, 4.1f, 4.5f, {0.6f, 0.8f, 0}},
      {{0, 0, 0}, {1, 0, 0}, -1, -1, {}},  // from inside
      {{-5, 0, 0.6f}, {1, 0, 0}, -1, -1, {}},
  };
  for (const auto& c : capsules) {
    GameObject* o = Object(c.name, {0, 0, 0});
    o->transform()->SetRotation(math::Euler(c.rotation));
    auto* capsule = o->AddComponent<CapsuleCollider>();
    capsule->radius = 0.5f;
    capsule->height = 2;
    capsule->direction = c.direction;
    // Turning a Y capsule by 90 degrees about Z lays it along X, so the second and third capsules
    // share the alongX distances. Normals are listed for the upright one only.
    const bool upright = c.direction == 1 && c.rotation.z == 0;
    for (const auto& r : rays) {
      const float expected = upright ? r.upright : r.alongX;
      RaycastHit hit;
      const bool found = Physics::Raycast(r.from, r.dir, hit, 10);
      ASSERT_EQ(found, expected >= 0) << c.name << " from " << r.from.x << "," << r.from.y << "," << r.from.z;
      if (!found) continue;
      EXPECT_NEAR(hit.distance, expected, 1e-4f) << c.name;
      EXPECT_NEAR(glm::length(hit.point - (r.from + r.dir * expected)), 0, 1e-4f) << c.name;
      if (upright) {
        EXPECT_NEAR(glm::length(hit.normal - r.uprightNormal), 0, 1e-4f) << c.name;
      }
    }
    // The capsules all stand at the origin; each has to leave the queries before the next is
    // tested.
    o->SetActive(false);
  }
}

TEST_F(RaycastTest, LayerMaskSkipsColliderOnOtherLayers) {
  Layers::SetName(8, "Interactable");
  Layers::SetName(9, "Walls");
  Box("item", {0, 0, 3}, {1, 1, 1}, 8);
  Box("wall", {0, 0, 6}, {4, 4, 1}, 9);
  struct Case {
    LayerMask mask;
    const char* expected;  // nullptr: no hit
  };
  // The item stands in front of the wall, so the "Walls" mask also shows that a masked-out
  // collider does not block the ray. Both boxes are on named layers, which leaves "Default" with
  // nothing to hit.
  const Case cases[] = {
      {Layers::GetMask({"Interactable"}), "item"},
      {Layers::GetMask({"Walls"}), "wall"},
      {Layers::GetMask({"Interactable", "Walls"}), "item"},
      {Layers::GetMask({"Default"}), nullptr},
      {kDefaultRaycastLayers, "item"},
  };
  for (const Case& c : cases) {
    RaycastHit hit;
    const bool found = Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 50, c.mask);
    if (!c.expected) {
      EXPECT_FALSE(found) << "mask " << c.mask;
    } else {
      ASSERT_TRUE(found) << "mask " << c.mask;
      EXPECT_EQ(hit.gameObject()->name(), c.expected) << "mask " << c.mask;
    }
  }
}

TEST_F(RaycastTest, ObjectChangingLayerIsMaskedByItsNewLayerAfterTheNextStep) {
  Layers::SetName(8, "Interactable");
  Layers::SetName(9, "CarryingItem");
  BoxCollider* item = Box("item", {0, 0, 3}, {1, 1, 1}, 8);
  const LayerMask interactable = Layers::GetMask({"Interactable"});
  EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 10, interactable));
  item->gameObject()->SetLayer(9);  // taken into the hand
  // Unlike a move or a deactivation, which are checked without a step elsewhere in these tests, a
  // new layer is expected to count only after a step.
  Steps(1);
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 10, interactable));
  EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 10, Layers::GetMask({"CarryingItem"})));
}

TEST_F(RaycastTest, TriggerInteractionDecidesWhetherTriggerVolumesAreHit) {
  Box("zone", {0, 0, 3}, {2, 2, 2})->isTrigger = true;
  Box("wall", {0, 0, 8}, {4, 4, 1});
  struct Case {
    bool globalHitsTriggers;
    QueryTriggerInteraction q;
    const char* expected;
  };
  // The last two cases set the global switch against the explicit argument, to show that the
  // argument wins; only UseGlobal follows the switch.
  const Case cases[] = {
      {true, QueryTriggerInteraction::UseGlobal, "zone"},
      {false, QueryTriggerInteraction::UseGlobal, "wall"},
      {true, QueryTriggerInteraction::Ignore, "wall"},
      {false, QueryTriggerInteraction::Collide, "zone"},
  };
  for (const Case& c : cases) {
    Physics::SetQueriesHitTriggers(c.globalHitsTriggers);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 50, kAllLayers, c.q));
    EXPECT_EQ(hit.gameObject()->name(), c.expected) << "global " << c.globalHitsTriggers << " q " << int(c.q);
  }
}

// The room's walls lie 1 unit from the start in every axis direction, yet neither the entry nor
// the exit through them may be reported; the ray goes on to the wall behind.
TEST_F(RaycastTest, RayStartingInsideAColliderDoesNotHitIt) {
  Box("room", {0, 0, 0}, {2, 2, 2});
  Box("wall", {0, 0, 5}, {4, 4, 1});
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 50));
  EXPECT_EQ(hit.gameObject()->name(), "wall");
}

// Each change is followed directly by a query, with no step in between. The door is 2 wide, so
// once it is at x = 10 the ray at x = 0 has to miss and the one at x = 10 has to hit.
TEST_F(RaycastTest, MovedAndDeactivatedCollidersAreSeenAtOnce) {
  BoxCollider* door = Box("door", {0, 0, 5}, {2, 2, 0.2f});
  door->transform()->SetPosition({10, 0, 5});  // slid aside, no physics step since
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 20));
  EXPECT_TRUE(Physics::Raycast({10, 0, 0}, {0, 0, 1}, 20));
  door->gameObject()->SetActive(false);
  EXPECT_FALSE(Physics::Raycast({10, 0, 0}, {0, 0, 1}, 20));
  door->gameObject()->SetActive(true);
  EXPECT_TRUE(Physics::Raycast({10, 0, 0}, {0, 0, 1}, 20));
  door->SetEnabled(false);
  EXPECT_FALSE(Physics::Raycast({10, 0, 0}, {0, 0, 1}, 20));
}

// The flag has no Rigidbody of its own, so its sphere belongs to the cart's body: the hit names
// the flag as the object but the cart's body as the rigidbody. The sphere's underside is at 5 -
// 0.5 = 4.5, and at 7.5 once the cart is moved to 8, although the flag itself is never touched.
TEST_F(RaycastTest, ColliderOnAChildOfABodyIsReportedAndMovesWithTheBody) {
  GameObject* cart = Object("cart", {0, 5, 0});
  auto* rb = cart->AddComponent<Rigidbody>();
  rb->isKinematic = true;
  cart->AddComponent<BoxCollider>()->size = {1, 0.2f, 1};
  GameObject* flag = engine->CreateObject("flag", cart->transform());
  flag->transform()->SetLocalPosition({3, 0, 0});
  flag->AddComponent<SphereCollider>()->radius = 0.5f;

  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({3, 0, 0}, {0, 1, 0}, hit, 20));
  EXPECT_EQ(hit.gameObject()->name(), "flag");
  EXPECT_EQ(hit.rigidbody(), rb);
  EXPECT_NEAR(hit.point.y, 4.5f, 1e-2f);
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 1, 0}, hit, 20));
  EXPECT_EQ(hit.gameObject()->name(), "cart");

  cart->transform()->SetPosition({0, 8, 0});
  ASSERT_TRUE(Physics::Raycast({3, 0, 0}, {0, 1, 0}, hit, 20));
  EXPECT_NEAR(hit.point.y, 7.5f, 1e-2f);
}

// The boxes are made out of order so that creation order cannot pass for sorting. The expected
// distances are 1, 2.5, 5.5 and 8.5, and the mesh's single hit must be its nearer triangle, index
// 0.
TEST_F(RaycastTest, RaycastAllReportsEachColliderOnceNearestFirst) {
  Box("c", {0, 0, 9}, {1, 1, 1});
  Box("a", {0, 0, 3}, {1, 1, 1});
  Box("b", {0, 0, 6}, {1, 1, 1});
  auto* mesh = Object("ground", {0, 0, 0})->AddComponent<MeshCollider>();
  // Two triangles crossed by the ray: still one hit for the mesh.
  mesh->SetMesh({{-1, -1, 1}, {1, -1, 1}, {0, 1, 1}, {-1, -1, 1.5f}, {1, -1, 1.5f}, {0, 1, 1.5f}}, {0, 1, 2, 3, 4, 5});
  const auto hits = Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, 50);
  ASSERT_EQ(hits.size(), 4u);
  EXPECT_EQ(hits[0].gameObject()->name(), "ground");
  EXPECT_EQ(hits[0].triangleIndex, 0);
  EXPECT_EQ(hits[1].gameObject()->name(), "a");
  EXPECT_EQ(hits[2].gameObject()->name(), "b");
  EXPECT_EQ(hits[3].gameObject()->name(), "c");
}

// The closest-hit ray prunes the broadphase as it finds hits and casts meshes
// only inside their boxes; RaycastAll tests everything the ray crosses. In a
// crowded location (large enough for the broadphase trees to be rebuilt) the
// first of all the hits must be the closest hit, before and after steps move
// the static geometry to the resting tree and while bodies fall among it.
TEST_F(RaycastTest, ClosestHitIsTheNearestOfAllHitsInACrowdedLocation) {
  std::vector<Vec3> v;
  std::vector<std::uint32_t> t;
  for (int z = 0; z <= 8; ++z)
    for (int x = 0; x <= 8; ++x) v.push_back({float(x) * 3 - 12, 0.1f * float((x * 3 + z * 5) % 4), float(z) * 3 - 12});
  for (std::uint32_t z = 0; z < 8; ++z)
    for (std::uint32_t x = 0; x < 8; ++x) {
      // A row holds 9 vertices, so i + 9 is the neighbour in the next row and i + 10 the opposite
      // corner. The last cell has i = 70 and ends at vertex 80, the last of the 81.
      const std::uint32_t i = z * 9 + x;
      t.insert(t.end(), {i, i + 9, i + 1, i + 1, i + 9, i + 10});
    }
  Object("ground", {0, 0, 0})->AddComponent<MeshCollider>()->SetMesh(v, t);
  Random r(11);
  for (int i = 0; i < 60; ++i) {
    const Vec3 size(r.Range(0.2f, 3.0f), r.Range(0.2f, 2.0f), r.Range(0.2f, 3.0f));
    BoxCollider* b = Box("box" + std::to_string(i), {r.Range(-10.0f, 10.0f), size.y / 2, r.Range(-10.0f, 10.0f)}, size);
    b->transform()->SetRotation(math::Euler({0, r.Range(0.0f, 90.0f), 0}));
  }
  for (int i = 0; i < 20; ++i) {
    Ball("ball" + std::to_string(i), {r.Range(-10.0f, 10.0f), r.Range(1.0f, 4.0f), r.Range(-10.0f, 10.0f)},
         r.Range(0.1f, 0.5f));
    MeshBox("crate" + std::to_string(i), {r.Range(-10.0f, 10.0f), 0.5f, r.Range(-10.0f, 10.0f)}, {1, 1, 1});
    auto* post = Object("post" + std::to_string(i), {r.Range(-10.0f, 10.0f), 1, r.Range(-10.0f, 10.0f)})
                     ->AddComponent<CapsuleCollider>();
    post->radius = r.Range(0.1f, 0.4f);
    // Cycles through the three axes, so that lying and standing capsules are both in the scene.
    post->direction = i % 3;
  }
  // Reseeds with the same number on each call, so both passes cast the same rays and differ only
  // in the state of the world. A failed ASSERT leaves just this lambda, so the second pass still
  // runs.
  auto compare = [&](const char* when) {
    Random rays(5);
    int hits = 0;
    for (int i = 0; i < 400; ++i) {
      const Vec3 from(rays.Range(-11.0f, 11.0f), rays.Range(0.05f, 3.0f), rays.Range(-11.0f, 11.0f));
      const Vec3 dir(rays.Range(-1.0f, 1.0f), rays.Range(-0.6f, 0.3f), rays.Range(-1.0f, 1.0f));
      const float reach = rays.Range(1.0f, 25.0f);
      RaycastHit hit;
      const bool found = Physics::Raycast(from, dir, hit, reach);
      const auto all = Physics::RaycastAll(from, dir, reach);
      // Neither query may find something where the other finds nothing; this also makes all[0]
      // valid below.
      ASSERT_EQ(found, !all.empty()) << when << ", ray " << i;
      if (!found) continue;
      ++hits;
      EXPECT_NEAR(hit.distance, all[0].distance, 1e-3f) << when << ", ray " << i;
      // Two colliders met at the same distance may come in either order.
      const bool tie = all.size() > 1 && all[1].distance - all[0].distance < 1e-3f;
      if (!tie) {
        EXPECT_EQ(hit.collider.get(), all[0].collider.get()) << when << ", ray " << i;
      }
    }
    // More than half of the 400 rays have to hit, or the comparison would prove little.
    EXPECT_GT(hits, 200) << when;
  };
  compare("before any step");
  Steps(3);
  compare("after three steps");
}

TEST_F(RaycastTest, MeshColliderIsHitOnItsTrianglesAndRefusesBadData) {
  auto* mesh = Object("level", {0, 0, 0})->AddComponent<MeshCollider>();
  // The first call has an index past its two vertices, the second an index count that is not a
  // multiple of three. Each must be refused with a warning and leave nothing for the ray to hit.
  EXPECT_FALSE(mesh->SetMesh({{0, 0, 0}, {1, 0, 0}}, {0, 1, 2}));
  EXPECT_FALSE(mesh->SetMesh({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1}));
  ASSERT_EQ(warnings.size(), 2u);
  EXPECT_NE(warnings[0].find("'level'"), std::string::npos);
  EXPECT_NE(warnings[0].find("index 2"), std::string::npos);
  EXPECT_FALSE(Physics::Raycast({0.2f, 1, 0.2f}, {0, -1, 0}, 5));

  // A floor of two triangles, scaled by the object.
  ASSERT_TRUE(mesh->SetMesh({{-1, 0, -1}, {1, 0, -1}, {1, 0, 1}, {-1, 0, 1}}, {0, 2, 1, 0, 3, 2}));
  // Scaled after the mesh is set: the floor then reaches from -3 to 3, so the ray at 2.5 hits,
  // though it lies outside the unscaled triangles, and the one at 3.5 misses.
  mesh->transform()->SetLocalScale({3, 1, 3});
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({2.5f, 1, 2.5f}, {0, -1, 0}, hit, 5));
  EXPECT_NEAR(hit.distance, 1.0f, 1e-3f);
  EXPECT_NEAR(hit.normal.y, 1.0f, 1e-3f);
  EXPECT_GE(hit.triangleIndex, 0);
  EXPECT_FALSE(Physics::Raycast({3.5f, 1, 0}, {0, -1, 0}, 5)) << "beyond the scaled floor";
}

TEST_F(RaycastTest, SphereCastOverlapSphereAndCheckCapsule) {
  Box("pillar", {2, 0, 5}, {1, 4, 1});
  Box("zone", {-3, 0, 0}, {1, 1, 1})->isTrigger = true;
  RaycastHit hit;
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 20)) << "a thin ray passes beside the pillar";
  // The pillar's nearest edge is at x = 1.5, z = 4.5. A sphere of radius 2 touches it when its
  // centre is sqrt(4 - 2.25), about 1.32, short of 4.5, so the distance is near 3.18 and inside
  // the bounds below.
  ASSERT_TRUE(Physics::SphereCast({0, 0, 0}, 2.0f, {0, 0, 1}, hit, 20));
  EXPECT_EQ(hit.gameObject()->name(), "pillar");
  EXPECT_GT(hit.distance, 2.0f);
  EXPECT_LT(hit.distance, 4.5f);

  // The zone begins 2.5 from the origin and the pillar about 4.74, so a radius of 3 reaches only
  // the zone. As it is a trigger, ignoring triggers leaves the result empty.
  auto found = Physics::OverlapSphere({0, 0, 0}, 3.0f);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0]->gameObject()->name(), "zone");
  EXPECT_TRUE(Physics::OverlapSphere({0, 0, 0}, 3.0f, kAllLayers, QueryTriggerInteraction::Ignore).empty());
  EXPECT_EQ(Physics::OverlapSphere({1, 0, 4}, 1.5f).size(), 1u);

  // The capsule lies across the pillar, whose top is at y = 2. Raised to 3 with radius 0.3, its
  // underside is at 2.7 and clears it.
  EXPECT_TRUE(Physics::CheckCapsule({0, 0, 5}, {4, 0, 5}, 0.3f));
  EXPECT_FALSE(Physics::CheckCapsule({0, 3, 5}, {4, 3, 5}, 0.3f)) << "above the pillar";
}

}  // namespace
}  // namespace engine::testing
