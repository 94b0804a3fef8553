/*
 * Exercises the small helpers for timing and shared state on a bare engine without a scene. A
 * singleton component is created on demand and lets go of its slot, a bound value reports writes,
 * and a unique coroutine holder keeps one routine at a time. The scheduler part checks when
 * delayed calls happen and how staggered gaps are spread. Where the outcome depends on frames, the
 * test runs the engine itself, so time passes only when it says so.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "game/util/BoundProperty.h"
#include "game/util/Scheduler.h"
#include "game/util/SingletonBehaviour.h"
#include "game/util/UniqueCoroutine.h"

namespace velorin {
namespace {

// The type name is also the name of the object that the singleton creates for itself.
struct Jukebox : SingletonBehaviour<Jukebox> {
  static constexpr const char* kTypeName = "Jukebox";
};

struct Owner : engine::Component {
  int steps = 0;
  // Has no end of its own, so a routine that is no longer running must have been stopped.
  engine::Routine Tick() {
    while (true) {
      ++steps;
      co_await engine::NextFrame{};
    }
  }
};

class SchedulingHelpers : public ::testing::Test {
 protected:
  engine::Engine engine;
};

// Counting the engine's objects shows that repeated access adds none, and that the second creation
// replaces the destroyed object rather than joining it.
TEST_F(SchedulingHelpers, SingletonIsCreatedOnceAndAgainAfterDestruction) {
  EXPECT_FALSE(Jukebox::HasInstance());
  Jukebox* a = Jukebox::instance();
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->gameObject()->name(), "Jukebox");
  EXPECT_EQ(Jukebox::instance(), a);
  EXPECT_EQ(engine.objects().size(), 1u);

  engine::GameObject::Destroy(a->gameObject());
  // The destruction is carried out while the engine runs; only then is the slot empty.
  engine.Run(1);
  EXPECT_FALSE(Jukebox::HasInstance());
  EXPECT_TRUE(Jukebox::IsDestroyed());
  Jukebox* b = Jukebox::instance();
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(engine.objects().size(), 1u);
}

TEST_F(SchedulingHelpers, SingletonLetsGoWhenTheApplicationQuits) {
  Jukebox* a = Jukebox::instance();
  int quits = 0;
  engine.applicationQuit.AddListener([&] { ++quits; });
  engine.NotifyApplicationQuit();
  // Sent twice on purpose: the listener below must still have counted one quit.
  engine.NotifyApplicationQuit();
  EXPECT_FALSE(Jukebox::HasInstance()) << "the slot is empty while the object still stands";
  EXPECT_FALSE(a->gameObject()->destroying());
  EXPECT_EQ(quits, 1) << "told once";
}

TEST_F(SchedulingHelpers, SingletonTakesAnExistingComponent) {
  auto* existing = engine.CreateObject("Placed")->AddComponent<Jukebox>();
  EXPECT_EQ(Jukebox::instance(), existing);
}

// Writing the same 5 again is reported too, as there is no comparison with the old value. The 9 is
// stored without a call.
TEST_F(SchedulingHelpers, BoundPropertyNotifiesOnEveryWrite) {
  BoundInt value(3);
  std::vector<int> heard;
  value.AddListener([&](int v) { heard.push_back(v); });
  value.SetValue(5);
  value.SetValue(5);
  value.SetValueWithoutCallbacks(9);
  EXPECT_EQ(heard, (std::vector<int>{5, 5}));
  EXPECT_EQ(int(value), 9);
  EXPECT_EQ(BoundString().Value(), "");
}

TEST_F(SchedulingHelpers, UniqueCoroutineKeepsOneRoutine) {
  auto* owner = engine.CreateObject("o")->AddComponent<Owner>();
  UniqueCoroutine holder = CoroutineExtensionMethods::StartUniqueCoroutine(owner, owner->Tick());
  // Keeps a handle to the first routine, because the holder refers to the new one after Replace.
  engine::RoutineHandle first = holder.routine();
  holder.Replace(owner->Tick(), owner);
  EXPECT_FALSE(first.running());
  EXPECT_TRUE(holder.running());
  holder.StopCoroutine();
  EXPECT_FALSE(holder.running());

  UniqueCoroutine none(owner->Tick(), nullptr);
  EXPECT_FALSE(none.running()) << "nothing starts without an owner";
}

// This Replace takes a routine that is already running under another owner. With the old owner
// destroyed, it must neither fail nor disturb the new routine.
TEST_F(SchedulingHelpers, ReplacingAfterTheOwnerIsGoneJustHoldsTheNewRoutine) {
  auto* doomed = engine.CreateObject("doomed")->AddComponent<Owner>();
  auto* other = engine.CreateObject("other")->AddComponent<Owner>();
  UniqueCoroutine holder(doomed->Tick(), doomed);
  engine::GameObject::Destroy(doomed->gameObject());
  engine.Run(1);
  engine::RoutineHandle running = other->StartCoroutine(other->Tick());
  holder.Replace(running);
  EXPECT_TRUE(running.running());
  EXPECT_EQ(holder.routine().owner(), other);
}

// Three calls 0.5 s apart fall at about 0, 0.5 and 1.0 s.
TEST_F(SchedulingHelpers, DelayedForEachSpacesTheCallsThenFinishes) {
  std::vector<std::pair<int, double>> calls;
  bool finished = false;
  SchedulerExtensions::DelayedForEach<int>(
      {1, 2, 3},
      [&](const int& v) {
        calls.push_back({v, engine.clock().time});
      },
      0.5f, [&] { finished = true; });
  // Ends before 1.5 s, so the finish callback must come without another full interval after the
  // last call.
  engine.RunFor(1.2);
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_NEAR(calls[1].second - calls[0].second, 0.5, 0.02);
  EXPECT_NEAR(calls[2].second - calls[1].second, 0.5, 0.02);
  EXPECT_TRUE(finished);
}

// Five items have four gaps between them, the first entry being 0. The curve shapes the gaps, but
// they must still average 0.2, a sum of 0.8.
TEST(StaggerGaps, AverageTheRequestedInterval) {
  auto gaps = Scheduler::StaggerGaps(
      5, [](float t) { return t; }, 0.2f);
  ASSERT_EQ(gaps.size(), 5u);
  EXPECT_EQ(gaps[0], 0.0f);
  EXPECT_LT(gaps[1], gaps[4]);
  float sum = gaps[1] + gaps[2] + gaps[3] + gaps[4];
  EXPECT_NEAR(sum / 4, 0.2f, 1e-5);
}

}  // namespace
}  // namespace velorin
