#pragma once
// Tweens: a value driven from where it is when the tween starts to an end
// value over a duration, through a named ease or an authored curve.
//
//   tween::LocalMove(door->transform(), open, 0.8f).SetEase(Ease::InOutSine).OnComplete([this] { Opened(); });
//   co_await tween::Fade(panel, 0, 0.3f).SetUnscaledTime();   // in a routine
//   tween::Kill(door->transform());                           // no callback
//
// The start value is read when the delay is over. A tween linked to a
// target (the transform, the faded component, or SetTarget) ends silently
// once the target is destroyed. Tweens advance in the tween system's step,
// after the Update callbacks, on game time (time scale 0 holds them) unless
// set to real time. A tween made during that step starts the next frame.

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Color.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "engine/motion/AnimationCurve.h"
#include "engine/motion/Ease.h"

namespace engine {

class Fadeable;
class Transform;

enum class LoopType { Restart, Yoyo };

// Fast: the shortest turn to the end rotation. FastBeyond360: the Euler
// angles run from the start angles to the end ones, so 0 -> 720 is two turns.
enum class RotateMode { Fast, FastBeyond360 };

namespace detail {
struct TweenData;
}

// A reference to one tween; copies refer to the same tween. An empty Tween
// (a refused creation) accepts every call and does nothing.
class Tween {
 public:
  Tween() = default;
  explicit Tween(std::shared_ptr<detail::TweenData> data) : data_(std::move(data)) {}

  // Settings; they apply until the tween starts (after its delay).
  Tween& SetDelay(float seconds);
  Tween& SetEase(Ease ease);
  // The curve is read over [0, its last key's time] as the tween goes from start to end.
  Tween& SetEase(AnimationCurve curve);
  Tween& SetUnscaledTime(bool unscaled = true);
  // loops < 0 repeats forever. Yoyo runs every second pass backwards.
  Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
  // The end value is an offset from the start value.
  Tween& SetRelative(bool relative = true);
  // Links the tween to a target: Kill(target) reaches it and the target's
  // destruction ends it silently.
  Tween& SetTarget(const Tracked* target);
  Tween& OnComplete(std::function<void()> fn);

  // Ends the tween. complete: jump to the end value and call OnComplete.
  void Kill(bool complete = false);
  void Complete() { Kill(true); }

  // True while it plays or waits for its delay.
  bool active() const;
  bool completed() const;
  bool valid() const { return bool(data_); }
  float duration() const;
  // Seconds played since the delay ended (over every loop).
  float elapsed() const;

  // co_await in a routine: goes on once the tween ended (completed or killed).
  WaitUntil WaitForCompletion() const;
  bool await_ready() const noexcept { return !active(); }
  void await_suspend(Routine::Handle h) const { WaitForCompletion().await_suspend(h); }
  void await_resume() const noexcept {}

  const std::shared_ptr<detail::TweenData>& data() const { return data_; }

 private:
  std::shared_ptr<detail::TweenData> data_;
};

namespace tween {

Tween Move(Transform* target, const Vec3& to, float duration);
Tween LocalMove(Transform* target, const Vec3& to, float duration);
Tween Rotate(Transform* target, const Vec3& eulerTo, float duration, RotateMode mode = RotateMode::Fast);
Tween Rotate(Transform* target, const Quat& to, float duration);
Tween LocalRotate(Transform* target, const Vec3& eulerTo, float duration, RotateMode mode = RotateMode::Fast);
Tween LocalRotate(Transform* target, const Quat& to, float duration);
Tween Scale(Transform* target, const Vec3& to, float duration);
// Moves the world position to `to` along `jumps` parabolic hops, each
// rising `height` metres above the straight line between start and end.
Tween Jump(Transform* target, const Vec3& to, float height, int jumps, float duration);
Tween Scale(Transform* target, float to, float duration);

// Shakes the local position (metres) or local rotation (degrees) around
// where it was and comes back there. vibrato: shakes per second;
// randomness: how far (0..180 degrees) each shake turns away from the
// opposite of the last one; fadeOut: shakes shrink towards the end.
Tween ShakePosition(Transform* target, float duration, const Vec3& strength, int vibrato = 10, float randomness = 90,
                    bool fadeOut = true);
Tween ShakeRotation(Transform* target, float duration, const Vec3& strength, int vibrato = 10, float randomness = 90,
                    bool fadeOut = true);

// Opacity of a group, an image or a text (linked to it as target).
Tween Fade(Fadeable* target, float to, float duration);

// Any value through a getter and a setter. Link a target with SetTarget
// when the setter reaches into an object that can be destroyed.
Tween To(std::function<float()> getter, std::function<void(float)> setter, float to, float duration);
Tween To(std::function<Vec3()> getter, std::function<void(Vec3)> setter, const Vec3& to, float duration);
Tween To(std::function<Color()> getter, std::function<void(Color)> setter, const Color& to, float duration);

// Ends every tween linked to target (an object: also its transform's);
// returns how many. complete: each one jumps to its end value and calls its
// OnComplete.
int Kill(const Tracked* target, bool complete = false);
bool IsTweening(const Tracked* target);

}  // namespace tween
}  // namespace engine
