#include <gtest/gtest.h>

#include "EngineFixture.h"

namespace engine::testing {
namespace {

struct Shape : Component {};
struct Round : Shape {};
// An interface beside Component: a lookup by it is a cross-cast, whose
// pointer differs from the component's.
struct Heard {
  virtual ~Heard() = default;
  int loudness = 7;
};
struct Bell : Component, Heard {};

using ComponentIndexTest = EngineTest;

// Lookups made before and after components come and go see the same thing a
// scan of every component would: each kind, derived ones included, in
// creation order, without the destroyed.
TEST_F(ComponentIndexTest, FollowsComponentsAddedAndDestroyed) {
  auto* a = engine->CreateObject("a")->AddComponent<Shape>();
  EXPECT_EQ(engine->FindObjectsOfType<Shape>(), (std::vector<Shape*>{a}));  // the list is made here
  EXPECT_TRUE(engine->FindObjectsOfType<Bell>().empty());
  auto* b = engine->CreateObject("b")->AddComponent<Round>();
  auto* bell = engine->CreateObject("c")->AddComponent<Bell>();
  EXPECT_EQ(engine->FindObjectsOfType<Shape>(), (std::vector<Shape*>{a, b}));
  EXPECT_EQ(engine->FindObjectsOfType<Round>(), (std::vector<Round*>{b}));  // made after b was added
  ASSERT_EQ(engine->FindObjectOfType<Heard>(), static_cast<Heard*>(bell));
  EXPECT_EQ(engine->FindObjectOfType<Heard>()->loudness, 7);

  engine->Destroy(a);
  EXPECT_EQ(engine->FindObjectsOfType<Shape>(), (std::vector<Shape*>{a, b})) << "gone at the end of the frame";
  engine->Run(1);
  EXPECT_EQ(engine->FindObjectsOfType<Shape>(), (std::vector<Shape*>{b}));
  engine->Destroy(b->gameObject());
  engine->Run(1);
  EXPECT_TRUE(engine->FindObjectsOfType<Shape>().empty());
  EXPECT_TRUE(engine->FindObjectsOfType<Round>().empty());
  auto* d = engine->CreateObject("d")->AddComponent<Round>();
  EXPECT_EQ(engine->FindObjectsOfType<Shape>(), (std::vector<Shape*>{d}));
  EXPECT_EQ(engine->FindObjectOfType<Heard>(), static_cast<Heard*>(bell));
}

}  // namespace
}  // namespace engine::testing
