/*
 * Advances tweens through records shared between the system's list and the Tween handles given out
 * by Add. Update picks scaled or unscaled time for each record; Advance waits out the delay,
 * begins the tween, then writes the eased value or passes on to Finish. Killing or finishing only
 * changes a record's state. Records leave the list at the end of Update, so indices stay valid
 * while callbacks add or kill tweens.
 */
#include "engine/motion/TweenSystem.h"

#include <cmath>
#include <exception>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"

namespace engine {

using detail::TweenData;

// A tween without a target counts as alive. Otherwise the token decides, and the raw target
// pointer is not followed.
bool TweenData::targetAlive() const {
  if (!target) return true;
  auto token = targetToken.lock();
  return token && token->target;
}

// A curve is stretched over the pass by its own end time: one ending at 2 is read at 1 when t is
// 0.5. If its end time is not positive, t is used unscaled.
float TweenData::Progress(float t) const {
  t = math::Clamp01(t);
  if (curve) {
    float end = curve->endTime();
    return curve->Evaluate(end > 0 ? t * end : t);
  }
  return engine::Evaluate(ease, t);
}

TweenSystem& TweenSystem::Of(Engine& engine) {
  if (auto* s = engine.GetSystem<TweenSystem>()) return *s;
  return *engine.AddSystem(std::make_unique<TweenSystem>(engine));
}

Tween TweenSystem::Add(std::shared_ptr<TweenData> tween) {
  tweens_.push_back(tween);
  return Tween(std::move(tween));
}

namespace {

// Exceptions stop here, so one failing callback does not keep the remaining tweens from being
// stepped.
void CallSafely(const std::function<void()>& fn) {
  if (!fn) return;
  try {
    fn();
  } catch (const std::exception& e) {
    Log::Error("Tweens", Str("a completion callback failed: ", e.what()));
  } catch (...) {
    Log::Error("Tweens", "a completion callback failed");
  }
}

// Runs once per tween, when its delay is over or when it is completed early. The start value is
// thus read at that moment, not when the tween was made.
void Begin(TweenData& t) {
  if (t.started) return;
  t.started = true;
  if (t.begin) t.apply = t.begin(t);
  t.begin = nullptr;
}

// Normalised time of the last pass's end: Yoyo with an even number of
// passes ends back at the start.
float FinalTime(const TweenData& t) {
  // Two Yoyo passes end at 0, three at 1. An endless tween completed by hand ends at 1.
  return (t.loopType == LoopType::Yoyo && t.loops > 0 && t.loops % 2 == 0) ? 0.0f : 1.0f;
}

}  // namespace

void TweenSystem::Finish(TweenData& t) {
  if (t.apply) t.apply(t.Progress(FinalTime(t)));
  // Set before the callback runs, so a kill from inside it finds the tween no longer playing and
  // does nothing.
  t.state = TweenData::State::Completed;
  // Moved out first: the callback may start a new tween on the same object.
  auto done = std::move(t.onComplete);
  t.onComplete = nullptr;
  t.apply = nullptr;
  CallSafely(done);
}

void TweenSystem::End(TweenData& t, bool complete) {
  if (t.state != TweenData::State::Playing) return;
  if (complete && t.targetAlive()) {
    // A tween still in its delay has no apply yet; without this its end value would not be
    // written.
    Begin(t);
    Finish(t);
    return;
  }
  t.state = TweenData::State::Killed;
  t.onComplete = nullptr;
  t.apply = nullptr;
  t.begin = nullptr;
}

void TweenSystem::Advance(TweenData& t, float dt) {
  if (!t.targetAlive()) {
    End(t, false);
    return;
  }
  if (t.waited < t.delay) {
    t.waited += dt;
    if (t.waited < t.delay) return;
    // Time beyond the delay counts as motion: with a delay of 0.5, 0.4 waited and a step of 0.2,
    // 0.1 is carried into elapsed.
    dt = t.waited - t.delay;
    t.waited = t.delay;
  }
  Begin(t);
  if (t.state != TweenData::State::Playing) return;  // the start may have ended it
  t.elapsed += dt;
  // Negative loops have no end to reach. Zero loops give a total of 0 and finish on the first
  // step.
  const double total = t.loops < 0 ? INFINITY : double(t.duration) * t.loops;
  if (t.duration <= 0 || t.elapsed >= total) {
    Finish(t);
    return;
  }
  // With a duration of 2 and 2.5 elapsed, pass is 1 and local 0.25. Yoyo runs odd passes
  // backwards, so local becomes 0.75.
  const double pass = std::floor(t.elapsed / t.duration);
  float local = float((t.elapsed - pass * t.duration) / t.duration);
  if (t.loopType == LoopType::Yoyo && std::fmod(pass, 2.0) == 1.0) local = 1.0f - local;
  if (t.apply) t.apply(t.Progress(local));
}

void TweenSystem::Update() {
  const Clock& clock = engine_.clock();
  // Tweens made by a callback below are appended and wait for the next frame.
  const std::size_t count = tweens_.size();
  for (std::size_t i = 0; i < count; ++i) {
    // A copy, not a reference: a callback may append to tweens_ and move its storage.
    std::shared_ptr<TweenData> t = tweens_[i];
    if (t->state != TweenData::State::Playing) continue;
    Advance(*t, t->unscaledTime ? clock.unscaledDeltaTime : clock.deltaTime);
  }
  std::erase_if(tweens_, [](const std::shared_ptr<TweenData>& t) { return t->state != TweenData::State::Playing; });
}

int TweenSystem::Kill(const Tracked* target, bool complete) {
  if (!target) return 0;
  // An object stands for its transform too, which move, rotate and scale tween.
  auto* object = dynamic_cast<const GameObject*>(target);
  const Tracked* alsoTarget = object ? static_cast<const Tracked*>(object->transform()) : nullptr;
  int n = 0;
  // Up to the current end: tweens that completion callbacks start here live on.
  const std::size_t count = tweens_.size();
  for (std::size_t i = 0; i < count; ++i) {
    std::shared_ptr<TweenData> t = tweens_[i];
    if ((t->target == target || (alsoTarget && t->target == alsoTarget)) && t->state == TweenData::State::Playing) {
      End(*t, complete);
      ++n;
    }
  }
  return n;
}

int TweenSystem::KillAll(bool complete) {
  int n = 0;
  const std::size_t count = tweens_.size();
  for (std::size_t i = 0; i < count; ++i) {
    std::shared_ptr<TweenData> t = tweens_[i];
    if (t->state == TweenData::State::Playing) {
      End(*t, complete);
      ++n;
    }
  }
  return n;
}

// Compares the given pointer alone, so tweens on an object's transform are found by passing the
// transform. The targetAlive test leaves out tweens whose target has gone but which Update has not
// ended yet.
bool TweenSystem::IsTweening(const Tracked* target) const {
  for (const auto& t : tweens_)
    if (t->target == target && t->state == TweenData::State::Playing && t->targetAlive()) return true;
  return false;
}

int TweenSystem::activeCount() const {
  int n = 0;
  for (const auto& t : tweens_)
    if (t->state == TweenData::State::Playing) ++n;
  return n;
}

}  // namespace engine
