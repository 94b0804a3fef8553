/*
 * Drives tweens through a real engine in fixed frames of a sixtieth of a second and compares the
 * animated values with hand-worked numbers. A tween call returns a handle that the setters
 * configure in a chain; nothing moves until the engine is stepped, and Kill or the destruction of
 * the target ends a tween early. Many tests stop halfway, where a linear ease gives a plain
 * fraction, then run a little past the end so that rounding in the summed frame times cannot leave
 * the tween short. Callbacks count into locals captured by reference, which shows whether
 * completion fired once, twice or not at all.
 */
#include <gtest/gtest.h>

#include "../core/EngineFixture.h"
#include "engine/core/Transform.h"
#include "engine/motion/Fadeable.h"
#include "engine/motion/Tween.h"
#include "engine/motion/TweenAnimation.h"
#include "engine/motion/TweenSystem.h"

namespace engine::testing {
namespace {

// Frame counts translate to seconds through this step: 15 frames are 0.25 s, 30 are 0.5 s and 60
// are 1 s.
constexpr float kFrame = 1.0f / 60.0f;

// A UI-like opacity holder.
struct Panel : Component, Fadeable {
  // Starts opaque, so a linear fade to 0 over 0.5 s reads 0.5 after 15 frames.
  float value = 1;
  float alpha() const override { return value; }
  void SetAlpha(float a) override { value = a; }
};

struct Waiter : Component {
  std::vector<std::string> log;
  // The handle is taken by value because a coroutine keeps its parameters in its own frame. A
  // reference could dangle once the caller's temporary is gone, while the routine is still
  // suspended at co_await.
  Routine MoveThenSay(Tween t) {
    log.push_back("start");
    co_await t;
    log.push_back("done");
  }
};

class Tweens : public EngineTest {
 protected:
  Transform* Make(const char* name, Vec3 at = Vec3(0)) {
    Transform* t = engine->CreateObject(name)->transform();
    t->SetPosition(at);
    return t;
  }
  void Seconds(double s) { engine->RunFor(s, kFrame); }
};

// Compares each axis by itself, so a failure names the axis that is off.
void ExpectNear(const Vec3& a, const Vec3& b, float tol = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

// Thirty of sixty frames give 10 * 0.5 = 5. The next 31 pass the end by one frame, and the exact
// comparison requires the last step to land on the target itself, not on an interpolated value
// near it.
TEST_F(Tweens, MoveFollowsItsEaseAndEndsExactlyAtTheTarget) {
  Transform* t = Make("box");
  int done = 0;
  tween::Move(t, Vec3(10, 0, 0), 1.0f).SetEase(Ease::Linear).OnComplete([&] { ++done; });
  engine->Run(30, kFrame);
  EXPECT_NEAR(t->position().x, 5.0f, 1e-3f);
  EXPECT_EQ(done, 0);
  engine->Run(31, kFrame);
  EXPECT_EQ(t->position().x, 10.0f);
  EXPECT_EQ(done, 1);
  EXPECT_FALSE(tween::IsTweening(t));
}

TEST_F(Tweens, KilledWithoutCompletingNeverCallsBack) {
  Transform* t = Make("box");
  int done = 0;
  Tween tw = tween::Move(t, Vec3(10, 0, 0), 1.0f).SetEase(Ease::Linear).OnComplete([&] { ++done; });
  engine->Run(30, kFrame);
  // The return value is the number of tweens killed.
  EXPECT_EQ(tween::Kill(t->gameObject()), 1);  // the object stands for its transform
  const float stoppedAt = t->position().x;
  // Two seconds outlast the tween's one, so a tween that had survived the kill would have moved
  // the box and called back by now.
  Seconds(2);
  EXPECT_EQ(done, 0);
  EXPECT_EQ(t->position().x, stoppedAt);
  EXPECT_FALSE(tw.active());
  // Inactive but not completed is what tells a killed tween from one that ran out.
  EXPECT_FALSE(tw.completed());
}

TEST_F(Tweens, KilledWithCompletingJumpsToTheEndAndCallsBackOnce) {
  Transform* t = Make("box");
  int done = 0;
  // The kill comes one frame into a five second delay, so completing has to skip the rest of the
  // wait as well as the whole movement.
  tween::LocalMove(t, Vec3(0, 4, 0), 1.0f).SetDelay(5).OnComplete([&] { ++done; });
  engine->Run(1, kFrame);
  tween::Kill(t, true);
  EXPECT_EQ(t->localPosition().y, 4.0f);
  EXPECT_EQ(done, 1);
  // Delay and duration add up to 6 s; running 7 gives a leftover tween time to call back a second
  // time.
  Seconds(7);
  EXPECT_EQ(done, 1);
}

TEST_F(Tweens, GameTimeStopsUnderTimeScaleZeroAndRealTimeDoesNot) {
  Transform* game = Make("game");
  Transform* real = Make("real");
  tween::Move(game, Vec3(1, 0, 0), 1.0f).SetEase(Ease::Linear);
  tween::Move(real, Vec3(1, 0, 0), 1.0f).SetEase(Ease::Linear).SetUnscaledTime();
  // Both boxes run 15 frames to 0.25. With the scale at 0 only the real-time one goes on, to (15 +
  // 30) / 60 = 0.75. The last 45 frames bring the game-time one to 15 + 45 = 60 frames, its full
  // second.
  engine->Run(15, kFrame);
  const float gameAt = game->position().x;
  engine->clock().timeScale = 0;
  engine->Run(30, kFrame);
  EXPECT_EQ(game->position().x, gameAt);
  EXPECT_NEAR(real->position().x, 0.75f, 1e-3f);
  engine->clock().timeScale = 1;
  engine->Run(45, kFrame);
  EXPECT_EQ(game->position().x, 1.0f);
}

TEST_F(Tweens, StartValueIsReadWhenTheDelayEnds) {
  Transform* t = Make("box");
  tween::Move(t, Vec3(10, 0, 0), 1.0f).SetDelay(0.5f).SetEase(Ease::Linear);
  engine->Run(15, kFrame);
  EXPECT_EQ(t->position().x, 0.0f);  // still waiting
  t->SetPosition(Vec3(6, 0, 0));
  // The move from 6 to 10 is a tenth done here, about 6 + 0.1 * 4 = 6.4. A start value read at
  // creation would be 0 and put the box near 1, outside the bounds below.
  Seconds(0.35);  // 0.1 s past the delay
  EXPECT_GT(t->position().x, 6.0f);
  EXPECT_LT(t->position().x, 7.0f);
}

TEST_F(Tweens, TweensOfADestroyedTargetEndSilently) {
  Transform* t = Make("box");
  Panel* panel = engine->CreateObject("panel")->AddComponent<Panel>();
  int done = 0;
  Tween move = tween::Move(t, Vec3(1, 0, 0), 1.0f).OnComplete([&] { ++done; });
  Tween fade = tween::Fade(panel, 0, 1.0f).OnComplete([&] { ++done; });
  // A few frames first, so that both tweens are under way when their targets go. One target is a
  // transform and the other a component reached through Fadeable.
  engine->Run(5, kFrame);
  GameObject::Destroy(t->gameObject());
  GameObject::Destroy(panel->gameObject());
  Seconds(2);
  EXPECT_EQ(done, 0);
  EXPECT_FALSE(move.active());
  EXPECT_FALSE(fade.active());
  EXPECT_EQ(TweenSystem::Of(*engine).activeCount(), 0);
  EXPECT_TRUE(warnings.empty());
}

TEST_F(Tweens, ARoutineWaitsForCompletion) {
  Transform* t = Make("box");
  auto* w = t->gameObject()->AddComponent<Waiter>();
  w->StartCoroutine(w->MoveThenSay(tween::Move(t, Vec3(0, 0, 3), 0.5f)));
  // No frame has run yet: StartCoroutine itself carries the routine up to its first co_await.
  EXPECT_EQ(w->log, std::vector<std::string>{"start"});
  Seconds(0.45);
  EXPECT_EQ(w->log.size(), 1u);
  Seconds(0.1);
  EXPECT_EQ(w->log, (std::vector<std::string>{"start", "done"}));
}

TEST_F(Tweens, ACompletionMayStartTheNextTweenOnTheSameTarget) {
  Transform* t = Make("box");
  tween::Move(t, Vec3(1, 0, 0), 0.2f).OnComplete([t] { tween::Move(t, Vec3(1, 2, 0), 0.2f); });
  Seconds(0.25);
  EXPECT_TRUE(tween::IsTweening(t));
  // Completing the first now must not take the one its callback starts.
  Seconds(0.3);
  ExpectNear(t->position(), Vec3(1, 2, 0));

  // Kill completes the first move, whose callback starts another on the same target while Kill is
  // still at work. The count stays 1 and the new tween survives.
  tween::Move(t, Vec3(5, 0, 0), 1).OnComplete([t] { tween::Move(t, Vec3(9, 0, 0), 1); });
  EXPECT_EQ(tween::Kill(t, true), 1);
  EXPECT_TRUE(tween::IsTweening(t));
}

TEST_F(Tweens, YoyoLoopsEndWhereTheyBegan) {
  Transform* t = Make("box");
  tween::Scale(t, 2.0f, 0.5f).SetEase(Ease::Linear).SetLoops(2, LoopType::Yoyo);
  // One frame changes the scale by 1 / 30, about 0.033, so the tolerance of 0.05 allows the
  // turning point to fall a frame early or late.
  Seconds(0.5);
  EXPECT_NEAR(t->localScale().x, 2.0f, 0.05f);
  Seconds(0.6);
  ExpectNear(t->localScale(), Vec3(1));
}

TEST_F(Tweens, FloatTweenAndAuthoredCurveEase) {
  float value = 0;
  // The curve rises to 1 in its first half and holds there.
  AnimationCurve curve = AnimationCurve::Linear(0, 0, 0.5f, 1);
  curve.AddKey(1, 1);
  tween::To([&] { return value; }, [&](float v) { value = v; }, 8.0f, 1.0f).SetEase(curve);
  // At 0.25 s the curve stands at 0.5, giving 8 * 0.5 = 4. After 35 frames, 0.58 s, it already
  // holds 1, so the value is 8 although the tween has not ended.
  engine->Run(15, kFrame);
  EXPECT_NEAR(value, 4.0f, 0.05f);
  engine->Run(20, kFrame);
  EXPECT_NEAR(value, 8.0f, 1e-4f);
}

TEST_F(Tweens, FadeDrivesTheOpacityOfItsTarget) {
  Panel* panel = engine->CreateObject("panel")->AddComponent<Panel>();
  tween::Fade(panel, 0.0f, 0.5f).SetEase(Ease::Linear);
  engine->Run(15, kFrame);
  EXPECT_NEAR(panel->value, 0.5f, 1e-3f);
  Seconds(0.3);
  EXPECT_EQ(panel->value, 0.0f);
}

TEST_F(Tweens, RotationsTakeTheShortWayOrRunTheirEulerAngles) {
  Transform* a = Make("a");
  a->SetEulerAngles(Vec3(0, 350, 0));
  tween::Rotate(a, Vec3(0, 10, 0), 1.0f).SetEase(Ease::Linear);
  Transform* b = Make("b");
  tween::LocalRotate(b, Vec3(0, 720, 0), 1.0f, RotateMode::FastBeyond360).SetEase(Ease::Linear);
  engine->Run(30, kFrame);
  EXPECT_NEAR(math::DeltaAngle(a->eulerAngles().y, 0.0f), 0.0f, 0.5f);       // through 0, not 180
  EXPECT_NEAR(math::DeltaAngle(b->localEulerAngles().y, 0.0f), 0.0f, 0.5f);  // one full turn in
  // A half-way angle of 360 looks the same as no rotation at all. Eight more frames settle it: 720
  // * 38 / 60 = 456, which is 96 past a full turn.
  engine->Run(8, kFrame);
  EXPECT_NEAR(math::DeltaAngle(b->localEulerAngles().y, 96.0f), 0.0f, 1.0f);  // 456 degrees: still turning
}

TEST_F(Tweens, ShakesStayWithinTheirStrengthAndComeBack) {
  Transform* t = Make("cam", Vec3(1, 2, 3));
  tween::ShakePosition(t, 0.5f, Vec3(0.2f, 0.2f, 0), 20);
  float furthest = 0;
  // The shake lasts 30 frames, so these 29 all fall inside it. The limit has a sliver above 0.2
  // for rounding, while z has no strength and must not move at all.
  for (int i = 0; i < 29; ++i) {
    engine->Step(kFrame);
    Vec3 d = t->localPosition() - Vec3(1, 2, 3);
    EXPECT_LE(std::fabs(d.x), 0.2001f);
    EXPECT_EQ(d.z, 0.0f);
    furthest = std::max(furthest, glm::length(d));
  }
  // Keeps a shake that never moves from passing the limits above.
  EXPECT_GT(furthest, 0.05f);
  Seconds(0.1);
  ExpectNear(t->localPosition(), Vec3(1, 2, 3));

  t->SetLocalEulerAngles(Vec3(0, 90, 0));
  tween::ShakeRotation(t, 0.3f, Vec3(0, 0, 5));
  Seconds(0.35);
  ExpectNear(t->localEulerAngles(), Vec3(0, 90, 0), 1e-2f);
}

TEST_F(Tweens, AJumpArcsOverTheStraightLineAndLandsOnItsEnd) {
  Transform* t = Make("player", Vec3(0, 1, 0));
  tween::Jump(t, Vec3(4, 2, 0), 1.0f, 1, 1.0f).SetEase(Ease::Linear);
  engine->Run(30, kFrame);
  // Halfway: the middle of the line, one arc height above it.
  ExpectNear(t->position(), Vec3(2, 1.5f + 1.0f, 0), 1e-2f);
  engine->Run(15, kFrame);
  EXPECT_NEAR(t->position().y, 1.75f + 0.75f, 1e-2f) << "three quarters: 4 * 0.75 * 0.25 of the height";
  Seconds(0.3);
  ExpectNear(t->position(), Vec3(4, 2, 0));

  // Two hops touch the line between them.
  tween::Jump(t, Vec3(0, 2, 0), 0.5f, 2, 1.0f).SetEase(Ease::Linear);
  // Half the time is the end of the first of two hops, so the arc adds nothing and the height is
  // the line's own 2.
  engine->Run(30, kFrame);
  ExpectNear(t->position(), Vec3(2, 2, 0), 2e-2f);
  Seconds(0.6);
  ExpectNear(t->position(), Vec3(0, 2, 0));
}

TEST_F(Tweens, RefusedCreationsGiveAnInertTween) {
  Tween t = tween::Move(nullptr, Vec3(1), 1);
  EXPECT_FALSE(t.valid());
  // Calls on the inert handle do nothing, and even Kill(true) must not reach the callback. The
  // single warning below comes from the refused creation, not from this chain.
  t.SetDelay(1).OnComplete([] { FAIL(); }).Kill(true);
  EXPECT_FALSE(t.active());
  EXPECT_EQ(warnings.size(), 1u);
}

TEST_F(Tweens, AnAuthoredAnimationRestartsFromItsFirstStart) {
  GameObject* icon = engine->CreateObject("alert");
  icon->transform()->SetLocalPosition(Vec3(0, 1, 0));
  auto* anim = icon->AddComponent<TweenAnimation>();
  anim->type = TweenAnimationType::LocalMove;
  anim->endValue = Vec3(0, 3, 0);
  anim->duration = 1;
  anim->ease = Ease::Linear;
  int completions = 0;
  anim->completed.AddListener([&] { ++completions; });
  engine->Run(31, kFrame);  // Start plays it; half way
  EXPECT_NEAR(icon->transform()->localPosition().y, 2.0f, 0.05f);
  // Goes back to y 1, where the first play began, not to the 2 reached so far; half a second later
  // the icon is therefore at 2 again.
  anim->Restart();
  EXPECT_EQ(icon->transform()->localPosition().y, 1.0f);
  Seconds(0.5);
  EXPECT_NEAR(icon->transform()->localPosition().y, 2.0f, 0.05f);
  Seconds(0.6);
  EXPECT_EQ(icon->transform()->localPosition().y, 3.0f);
  // The play that Restart cut short does not count as a completion.
  EXPECT_EQ(completions, 1);
  EXPECT_FALSE(anim->isPlaying());
  anim->Restart();
  EXPECT_TRUE(anim->isPlaying());
}

}  // namespace
}  // namespace engine::testing
