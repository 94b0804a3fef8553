/*
 * Exercises coroutines, delayed calls and the random source. Runner supplies small routines that
 * record their progress in ticks or log; a test starts them through the component, moves time on
 * with Frames or RunFor, and compares the record. A started routine runs at once up to its first
 * wait, so some effects show before a frame has passed. Deactivating the object ends its routines
 * but not its delayed calls, and the tests pin that difference.
 */
#include <gtest/gtest.h>

#include <set>

#include "EngineFixture.h"

namespace engine::testing {
namespace {

// The record lives in members and not in the routines, so it can still be read after a routine has
// ended, thrown or been stopped.
struct Runner : Component {
  std::vector<std::string> log;
  int ticks = 0;

  Routine Count(int n) {
    for (int i = 0; i < n; ++i) {
      // Counting before the wait means that the start itself counts: Count(3) gives 1 at once, 2
      // and 3 after the next two frames, and ends on the third.
      ++ticks;
      co_await NextFrame{};
    }
  }
  // The tag is taken by value so that it is copied into the coroutine's own frame. Callers pass
  // temporaries, and a reference would dangle after the first wait.
  Routine Sleep(float s, std::string tagName) {
    co_await WaitSeconds{s};
    log.push_back(tagName);
  }
  Routine SleepReal(float s) {
    co_await WaitRealSeconds{s};
    log.push_back("real");
  }
  Routine Outer() {
    log.push_back("outer-begin");
    co_await Sleep(0.5f, "inner");
    log.push_back("outer-end");
  }
  Routine WaitFor(RoutineHandle other) {
    co_await other;
    log.push_back("other-done");
  }
  Routine Throws() {
    // The wait moves the throw out of StartCoroutine and into a later frame.
    co_await NextFrame{};
    throw std::runtime_error("boom");
  }
  Routine StopsItself() {
    log.push_back("before");
    co_await NextFrame{};
    StopAllCoroutines();
    log.push_back("after-stop");  // the rest still runs to the next wait
    co_await NextFrame{};
    log.push_back("never");
  }
};

using Routines = EngineTest;

TEST_F(Routines, RunUntilTheFirstWaitAtOnceThenOnceAFrame) {
  auto* r = engine->CreateObject("r")->AddComponent<Runner>();
  RoutineHandle h = r->StartCoroutine("Count", r->Count(3));
  EXPECT_EQ(r->ticks, 1);
  EXPECT_TRUE(h.running());
  Frames(1);
  EXPECT_EQ(r->ticks, 2);
  Frames(5);
  EXPECT_EQ(r->ticks, 3);
  EXPECT_FALSE(h.running());
}

TEST_F(Routines, GameTimeWaitsHoldUnderTimeScaleZeroButRealOnesDoNot) {
  auto* r = engine->CreateObject("r")->AddComponent<Runner>();
  r->StartCoroutine(r->Sleep(30.0f, "game"));
  r->StartCoroutine(r->SleepReal(1.0f));
  Time::SetTimeScale(0);
  // 120 frames of 1/60 s make 2 s of unscaled time, enough for the 1 s real wait, while game time
  // stands still and the 30 s wait gets no nearer.
  Frames(120);
  EXPECT_EQ(r->log, std::vector<std::string>{"real"});
  Time::SetTimeScale(1);
  engine->RunFor(30.0);
  EXPECT_EQ(r->log, (std::vector<std::string>{"real", "game"}));
}

TEST_F(Routines, NestedRoutineAndWaitingForAnother) {
  auto* r = engine->CreateObject("r")->AddComponent<Runner>();
  RoutineHandle outer = r->StartCoroutine(r->Outer());
  r->StartCoroutine(r->WaitFor(outer));
  engine->RunFor(0.4);
  EXPECT_EQ(r->log, std::vector<std::string>{"outer-begin"});
  // The total is now 0.6 s, past the inner 0.5 s wait. The inner end resumes Outer, whose end in
  // turn releases the routine waiting on its handle.
  engine->RunFor(0.2);
  EXPECT_EQ(r->log, (std::vector<std::string>{"outer-begin", "inner", "outer-end", "other-done"}));
}

TEST_F(Routines, StopByNameStopsOnlyThatOne) {
  auto* r = engine->CreateObject("r")->AddComponent<Runner>();
  r->StartCoroutine("a", r->Sleep(1, "a"));
  r->StartCoroutine("b", r->Sleep(1, "b"));
  EXPECT_TRUE(r->IsCoroutineRunning("a"));
  r->StopCoroutine("a");
  EXPECT_FALSE(r->IsCoroutineRunning("a"));
  engine->RunFor(1.1);
  EXPECT_EQ(r->log, std::vector<std::string>{"b"});
}

TEST_F(Routines, StopWhenTheObjectIsDeactivatedOrDestroyed) {
  GameObject* o = engine->CreateObject("o");
  auto* r = o->AddComponent<Runner>();
  RoutineHandle h = r->StartCoroutine(r->Sleep(1, "x"));
  o->SetActive(false);
  EXPECT_FALSE(h.running());
  o->SetActive(true);
  // Reactivating does not bring the routine back: 1.5 s would be enough for its 1 s wait, yet the
  // log stays empty.
  engine->RunFor(1.5);
  EXPECT_TRUE(r->log.empty());

  h = r->StartCoroutine(r->Sleep(1, "y"));
  GameObject::Destroy(o);
  Frames(1);
  EXPECT_FALSE(h.running());
  EXPECT_EQ(engine->routines().runningCount(), 0u);
}

TEST_F(Routines, DisablingTheComponentKeepsItsRoutines) {
  auto* r = engine->CreateObject("o")->AddComponent<Runner>();
  r->StartCoroutine(r->Sleep(0.5f, "x"));
  // Unlike deactivating the object, disabling only the component leaves the routine waiting and
  // lets it finish.
  r->SetEnabled(false);
  engine->RunFor(0.6);
  EXPECT_EQ(r->log, std::vector<std::string>{"x"});
}

TEST_F(Routines, AreNotStartedOnAnInactiveObject) {
  GameObject* o = engine->CreateObject("o");
  auto* r = o->AddComponent<Runner>();
  o->SetActive(false);
  // Count(2) is called to make the Routine before the start is refused, so ticks staying 0 also
  // shows that calling a routine does not run its body.
  EXPECT_FALSE(r->StartCoroutine(r->Count(2)).running());
  EXPECT_EQ(r->ticks, 0);
  EXPECT_EQ(warnings.size(), 1u);
}

TEST_F(Routines, AnExceptionStopsOnlyThatRoutineAndIsLogged) {
  auto* r = engine->CreateObject("o")->AddComponent<Runner>();
  RoutineHandle bad = r->StartCoroutine("bad", r->Throws());
  RoutineHandle good = r->StartCoroutine(r->Count(10));
  // The first frame reaches the throw; the second shows that the other routine is still being
  // resumed afterwards.
  Frames(2);
  EXPECT_FALSE(bad.running());
  EXPECT_TRUE(good.running());
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("boom"), std::string::npos);
}

TEST_F(Routines, ARoutineMayStopItself) {
  auto* r = engine->CreateObject("o")->AddComponent<Runner>();
  r->StartCoroutine(r->StopsItself());
  Frames(3);
  EXPECT_EQ(r->log, (std::vector<std::string>{"before", "after-stop"}));
}

using DelayedCallsTest = EngineTest;

TEST_F(DelayedCallsTest, FireOnceAfterTheirDelayAndCanBeCancelledByName) {
  auto* c = engine->CreateObject("o")->AddComponent<Runner>();
  int a = 0, b = 0;
  c->Invoke("A", 1.0f, [&] { ++a; });
  c->Invoke("B", 1.0f, [&] { ++b; });
  EXPECT_TRUE(c->IsInvoking("A"));
  c->CancelInvoke("A");
  EXPECT_FALSE(c->IsInvoking("A"));
  // Without a name the question covers any pending call of the component, and B is still waiting.
  EXPECT_TRUE(c->IsInvoking());
  engine->RunFor(2.0);
  EXPECT_EQ(a, 0);
  EXPECT_EQ(b, 1);
  EXPECT_FALSE(c->IsInvoking());
}

TEST_F(DelayedCallsTest, HoldUnderTimeScaleZeroAndGoOnWhileInactive) {
  GameObject* o = engine->CreateObject("o");
  auto* c = o->AddComponent<Runner>();
  int fired = 0;
  c->Invoke("X", 0.5f, [&] { ++fired; });
  Time::SetTimeScale(0);
  // 100 frames would be about 1.67 s at normal scale, well past the 0.5 s delay, so a call that
  // ignored the time scale would fire here.
  Frames(100);
  EXPECT_EQ(fired, 0);
  Time::SetTimeScale(1);
  o->SetActive(false);
  engine->RunFor(0.6);
  EXPECT_EQ(fired, 1);
}

TEST_F(DelayedCallsTest, EndWhenTheComponentIsDestroyed) {
  GameObject* o = engine->CreateObject("o");
  auto* c = o->AddComponent<Runner>();
  int fired = 0;
  c->Invoke("X", 0.5f, [&] { ++fired; });
  GameObject::Destroy(o);
  engine->RunFor(1.0);
  EXPECT_EQ(fired, 0);
  EXPECT_EQ(engine->delayedCalls().pendingCount(), 0u);
}

TEST_F(DelayedCallsTest, ALongFrameNeitherSkipsNorDoublesACall) {
  auto* c = engine->CreateObject("o")->AddComponent<Runner>();
  std::vector<std::string> order;
  // The later call is scheduled first, so the expected order proves that calls fire by due time
  // and not in the order they were added.
  c->Invoke("late", 0.2f, [&] { order.push_back("late"); });
  c->Invoke("early", 0.1f, [&] { order.push_back("early"); });
  int repeats = 0;
  c->InvokeRepeating("tick", 0.1f, 0.1f, [&] { ++repeats; });
  // The limit is raised so that the 0.5 s step below counts in full.
  engine->clock().maximumDeltaTime = 1.0f;
  engine->Step(0.5f);
  EXPECT_EQ(order, (std::vector<std::string>{"early", "late"}));
  EXPECT_EQ(repeats, 1) << "at most once a frame";
  // The repeating call was due at 0.1 s and fired in the step ending at 0.5 s. Its next due time
  // stays 0.2 s, already past, so this short step fires it again; counting from 0.5 s would have
  // delayed it to 0.6 s.
  engine->Step(0.01f);
  EXPECT_EQ(repeats, 2) << "the overshoot is kept, not dropped";
  EXPECT_EQ(order.size(), 2u);
}

TEST_F(DelayedCallsTest, AFollowUpScheduledUnlessPendingIsScheduledOnce) {
  auto* c = engine->CreateObject("o")->AddComponent<Runner>();
  int fired = 0;
  for (int i = 0; i < 5; ++i) {
    // The first pass schedules the call. Five frames last only about 0.08 s of its 0.3 s delay, so
    // the later passes find it pending and add nothing.
    if (!c->IsInvoking("Follow")) c->Invoke("Follow", 0.3f, [&] { ++fired; });
    Frames(1);
  }
  engine->RunFor(1.0);
  EXPECT_EQ(fired, 1);
}

TEST(RandomSource, SameSeedSameDrawsAndRangesHold) {
  Random a(42), b(42), c(43);
  bool differs = false;
  for (int i = 0; i < 1000; ++i) {
    float fa = a.Range(-2.0f, 3.0f);
    EXPECT_EQ(fa, b.Range(-2.0f, 3.0f));
    differs |= fa != c.Range(-2.0f, 3.0f);
    EXPECT_GE(fa, -2.0f);
    EXPECT_LE(fa, 3.0f);
    int ia = a.Range(0, 3);
    EXPECT_EQ(ia, b.Range(0, 3));
    c.Range(0, 3);
    EXPECT_GE(ia, 0);
    EXPECT_LT(ia, 3) << "the maximum of an integer range is excluded";
    float v = a.Value();
    // The results are dropped, but the draws are needed: b must use up as many as a, or the
    // equality checks in the next pass would compare different places in the sequence.
    b.Value();
    c.Value();
    EXPECT_GE(v, 0.0f);
    EXPECT_LE(v, 1.0f);
  }
  EXPECT_TRUE(differs);
  Random d(1);
  EXPECT_EQ(d.Range(5, 5), 5);
}

TEST(RandomSource, IntegerRangeReachesEveryValue) {
  Random r(7);
  std::set<int> seen;
  // With 200 draws over four values, missing one is vanishingly unlikely, and the fixed seed makes
  // the outcome the same on each run.
  for (int i = 0; i < 200; ++i) seen.insert(r.Range(0, 4));
  EXPECT_EQ(seen, (std::set<int>{0, 1, 2, 3}));
}

}  // namespace
}  // namespace engine::testing
