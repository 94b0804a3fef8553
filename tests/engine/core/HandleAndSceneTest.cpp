/*
 * Checks object lifetime, scene loading and transform maths on a running engine. Destroying
 * objects and loading scenes take effect at the end of a frame, so the tests make the call,
 * advance time with Frames or RunFor, and then look at handles, the active scene or the recorded
 * warnings. Handles, Scenes and Transforms are aliases of one fixture, so they differ only in the
 * suite name.
 */
#include <gtest/gtest.h>

#include "EngineFixture.h"

namespace engine::testing {
namespace {

struct Marker : Component {
  const char* typeName() const override { return "Marker"; }
};

using Handles = EngineTest;

TEST_F(Handles, ReadEmptyOnceTheTargetIsDestroyed) {
  GameObject* o = engine->CreateObject("o");
  Marker* m = o->AddComponent<Marker>();
  Handle<GameObject> ho(o);
  Handle<Marker> hm(m);
  // A handle converted to the base type must follow the same component, so hc has to empty
  // together with hm.
  Handle<Component> hc = hm;
  GameObject::Destroy(o);
  EXPECT_TRUE(ho) << "still there until the end of the frame";
  Frames(1);
  EXPECT_FALSE(ho);
  EXPECT_FALSE(hm);
  EXPECT_FALSE(hc);
  EXPECT_EQ(hm.get(), nullptr);
}

TEST_F(Handles, DestroyingOneComponentKeepsTheObject) {
  GameObject* o = engine->CreateObject("o");
  Handle<Marker> hm(o->AddComponent<Marker>());
  GameObject::Destroy(hm.get());
  Frames(1);
  EXPECT_FALSE(hm);
  EXPECT_EQ(o->GetComponent<Marker>(), nullptr);
  EXPECT_EQ(engine->objects().size(), 1u);
}

TEST_F(Handles, DelayedDestroyWaitsForGameTime) {
  Handle<GameObject> h(engine->CreateObject("o"));
  GameObject::Destroy(h.get(), 1.0f);
  // 0.9 s falls short of the 1 s delay; the further 0.2 s makes 1.1 s, which is past it with
  // several frames to spare.
  engine->RunFor(0.9);
  EXPECT_TRUE(h);
  engine->RunFor(0.2);
  EXPECT_FALSE(h);
}

using Scenes = EngineTest;

TEST_F(Scenes, LoadingKeepsOnlyTheObjectsMarkedToSurvive) {
  int built = 0;
  engine->scenes().Register(3, "Barrio", [&](Scene&) {
    ++built;
    engine->CreateObject("scenery");
    return true;
  });
  engine->scenes().Register(4, "Caseta", [&](Scene&) { return true; });
  std::vector<std::pair<int, LoadSceneMode>> loaded;
  engine->scenes().sceneLoaded.AddListener([&](Scene s, LoadSceneMode m) { loaded.push_back({s.buildIndex, m}); });

  engine->scenes().LoadScene(3);
  EXPECT_EQ(built, 0) << "loads at the end of the frame";
  Frames(1);
  ASSERT_EQ(built, 1);
  EXPECT_EQ(engine->scenes().GetActiveScene().buildIndex, 3);

  GameObject* keeper = engine->CreateObject("keeper");
  // The child is not marked itself; it must survive the load because its parent is.
  GameObject* keeperChild = engine->CreateObject("keeperChild", keeper->transform());
  GameObject::DontDestroyOnLoad(keeper);
  // Handles are needed here because the next load destroys the scenery object, and a raw pointer
  // to it would dangle.
  Handle<GameObject> k(keeper), kc(keeperChild), scenery(GameObject::Find("scenery"));
  ASSERT_TRUE(scenery);

  engine->scenes().LoadScene(4);
  Frames(1);
  EXPECT_TRUE(k);
  EXPECT_TRUE(kc);
  EXPECT_FALSE(scenery);
  EXPECT_EQ(engine->scenes().GetActiveScene().buildIndex, 4);
  EXPECT_EQ(loaded, (std::vector<std::pair<int, LoadSceneMode>>{{3, LoadSceneMode::Single}, {4, LoadSceneMode::Single}}));
}

TEST_F(Scenes, UnknownBuildIndexIsRefusedWithAnError) {
  engine->scenes().LoadScene(42);
  Frames(1);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("42"), std::string::npos);
}

using Transforms = EngineTest;

TEST_F(Transforms, ReparentingKeepsOrResetsTheWorldPose) {
  GameObject* parent = engine->CreateObject("parent");
  parent->transform()->SetPosition({10, 0, 0});
  parent->transform()->SetEulerAngles({0, 90, 0});
  GameObject* a = engine->CreateObject("a");
  a->transform()->SetPosition({0, 0, 5});
  // Passing true keeps the world pose: a stays at (0, 0, 5) although its new parent stands at x =
  // 10 and is turned by 90 degrees.
  a->transform()->SetParent(parent->transform(), true);
  Vec3 p = a->transform()->position();
  EXPECT_NEAR(p.x, 0, 1e-4);
  EXPECT_NEAR(p.z, 5, 1e-4);

  GameObject* b = engine->CreateObject("b");
  b->transform()->SetLocalPosition({0, 0, 1});
  // Passing false keeps the local pose: the parent's yaw turns (0, 0, 1) into (1, 0, 0), and
  // adding its position (10, 0, 0) gives (11, 0, 0).
  b->transform()->SetParent(parent->transform(), false);
  Vec3 q = b->transform()->position();  // one metre along the parent's forward (+X after yaw 90)
  EXPECT_NEAR(q.x, 11, 1e-4);
  EXPECT_NEAR(q.z, 0, 1e-4);
}

TEST_F(Transforms, AxesFollowTheConvention) {
  Transform* t = engine->CreateObject("t")->transform();
  struct Case {
    Vec3 euler;
    Vec3 forward;
  } cases[] = {
      {{0, 0, 0}, {0, 0, 1}},
      {{0, 90, 0}, {1, 0, 0}},   // positive yaw turns right
      {{90, 0, 0}, {0, -1, 0}},  // positive pitch looks down
  };
  for (auto& c : cases) {
    t->SetEulerAngles(c.euler);
    Vec3 f = t->forward();
    EXPECT_NEAR(glm::distance(f, c.forward), 0, 1e-4) << c.euler.x << "," << c.euler.y;
    Vec3 e = t->eulerAngles();
    EXPECT_NEAR(glm::distance(e, c.euler), 0, 1e-2);
  }
  t->SetPosition({0, 0, 0});
  t->LookAt(Vec3(-3, 0, 0));
  EXPECT_NEAR(glm::distance(t->forward(), Vec3(-1, 0, 0)), 0, 1e-4);
}

TEST_F(Transforms, ParentingUnderOwnChildIsRefused) {
  GameObject* a = engine->CreateObject("a");
  GameObject* b = engine->CreateObject("b", a->transform());
  // b is already a child of a, so accepting this would close a cycle in the hierarchy. The refusal
  // leaves a as a root and logs one warning.
  a->transform()->SetParent(b->transform());
  EXPECT_EQ(a->transform()->parent(), nullptr);
  EXPECT_EQ(warnings.size(), 1u);
}

}  // namespace
}  // namespace engine::testing
