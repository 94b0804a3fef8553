/*
 * Covers two behaviours of the world as a whole: the debug lines it offers each frame while
 * debugDraw is set, and what colliders and queries do in an engine that has no world.
 */
#include <gtest/gtest.h>

#include "PhysicsFixture.h"

namespace engine::testing {
namespace {

using PhysicsWorldTest = PhysicsTest;

TEST_F(PhysicsWorldTest, DebugDrawingOutlinesCollidersWhileSwitchedOn) {
  Box("wall", {0, 0, 0}, {1, 1, 1});
  Box("zone", {3, 0, 0}, {1, 1, 1})->isTrigger = true;
  Frames(1);
  EXPECT_TRUE(world->debugLines().empty());

  world->debugDraw = true;
  Frames(1);
  const auto& lines = world->debugLines();
  ASSERT_GE(lines.size(), 24u) << "twelve edges a box";
  int green = 0, nearZone = 0;
  for (const DebugLine& l : lines) {
    if (l.c.g > 0.8f && l.c.r < 0.5f) ++green;
    // The zone spans x from 2.5 to 3.5 and the wall ends at 0.5, so a line with both ends beyond
    // 2.4 belongs to the zone.
    if (l.a.x > 2.4f && l.b.x > 2.4f) ++nearZone;
  }
  EXPECT_EQ(green, nearZone) << "the trigger, and only it, is drawn green";
  EXPECT_GE(green, 12);

  world->debugDraw = false;
  Frames(1);
  EXPECT_TRUE(world->debugLines().empty());
}

TEST(PhysicsWithoutWorldTest, CollidersWarnOnceAndQueriesFindNothing) {
  Log::SetConsole(false);
  std::vector<std::string> lines;
  const int sink = Log::AddSink([&](LogLevel level, std::string_view, std::string_view msg) {
    if (level >= LogLevel::Warning) lines.emplace_back(msg);
  });
  {
    // The inner scope destroys the engine while the sink still listens, so warnings from shutdown
    // would be counted too.
    Engine engine;
    GameObject* o = engine.CreateObject("crate");
    auto* box = o->AddComponent<BoxCollider>();
    box->SetEnabled(false);
    box->SetEnabled(true);
    EXPECT_FALSE(Physics::Raycast({0, -5, 0}, {0, 1, 0}, 10));
    engine.Run(2);
  }
  Log::RemoveSink(sink);
  Log::SetConsole(true);
  // One warning for each time the collider is enabled: when it is added, and when it is switched
  // back on.
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NE(lines[0].find("no PhysicsWorld"), std::string::npos);
  EXPECT_NE(lines[1].find("no PhysicsWorld"), std::string::npos);
}

}  // namespace
}  // namespace engine::testing
