/*
 * Creates tweens and gives callers a handle to adjust them, while TweenSystem runs them. Each
 * factory checks its target and gives Make a begin function. When the delay is over, begin reads
 * the start value, works out the end value and returns an apply function that writes the value for
 * a progress p. The handle and the system share one TweenData, so settings chained after creation
 * still reach the tween, though many are ignored once it has started. Since back and elastic eases
 * take p outside 0 to 1, the interpolation here mostly extrapolates instead of clamping.
 */
#include "engine/motion/Tween.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/motion/Fadeable.h"
#include "engine/motion/TweenSystem.h"

namespace engine {

Tween& Tween::SetDelay(float seconds) {
  // Ignored once the tween has started; a negative delay counts as none.
  if (data_ && !data_->started) data_->delay = std::max(0.0f, seconds);
  return *this;
}

Tween& Tween::SetEase(Ease ease) {
  if (data_ && !data_->started) {
    data_->ease = ease;
    // Drops a curve set earlier, so that the ease named last is the one in force.
    data_->curve.reset();
  }
  return *this;
}

Tween& Tween::SetEase(AnimationCurve curve) {
  if (data_ && !data_->started) data_->curve = std::move(curve);
  return *this;
}

Tween& Tween::SetUnscaledTime(bool unscaled) {
  // Has no started check, so the clock can be changed while the tween runs.
  if (data_) data_->unscaledTime = unscaled;
  return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
  if (data_ && !data_->started) {
    // Zero loops is taken as one pass; negative counts are kept, as they mean endless repeating.
    data_->loops = loops == 0 ? 1 : loops;
    data_->loopType = type;
  }
  return *this;
}

Tween& Tween::SetRelative(bool relative) {
  if (data_ && !data_->started) data_->relative = relative;
  return *this;
}

Tween& Tween::SetTarget(const Tracked* target) {
  if (data_) {
    data_->target = target;
    // The weak token lets the target's end be noticed without keeping the target alive. Passing
    // null removes the link.
    data_->targetToken = target ? std::weak_ptr<LifeToken>(target->lifeToken()) : std::weak_ptr<LifeToken>();
  }
  return *this;
}

Tween& Tween::OnComplete(std::function<void()> fn) {
  if (data_) data_->onComplete = std::move(fn);
  return *this;
}

void Tween::Kill(bool complete) {
  if (data_) TweenSystem::End(*data_, complete);
}

bool Tween::active() const {
  return data_ && data_->state == detail::TweenData::State::Playing;
}
bool Tween::completed() const {
  return data_ && data_->state == detail::TweenData::State::Completed;
}
float Tween::duration() const {
  return data_ ? data_->duration : 0.0f;
}
float Tween::elapsed() const {
  return data_ ? float(data_->elapsed) : 0.0f;
}

WaitUntil Tween::WaitForCompletion() const {
  // Held weakly so that a waiting routine does not keep the tween's data alive. Data that is gone,
  // or an empty Tween, counts as ended, so the wait cannot hang on it.
  std::weak_ptr<detail::TweenData> weak = data_;
  return WaitUntil{[weak] {
    auto d = weak.lock();
    return !d || d->state != detail::TweenData::State::Playing;
  }};
}

namespace tween {
namespace {

using Apply = std::function<void(float)>;
using Begin = std::function<Apply(const detail::TweenData&)>;

// Shared last step of the factories. Without a running engine it logs an error naming `what` and
// returns an empty Tween, on which chained settings do nothing.
Tween Make(const Tracked* target, float duration, Begin begin, const char* what) {
  Engine* engine = Engine::instance;
  if (!engine) {
    Log::Error("Tweens", Str("no running engine for a ", what, " tween"));
    return {};
  }
  auto data = std::make_shared<detail::TweenData>();
  // A NaN, infinite or negative duration becomes 0.
  data->duration = std::max(0.0f, std::isfinite(duration) ? duration : 0.0f);
  data->begin = std::move(begin);
  Tween t = TweenSystem::Of(*engine).Add(std::move(data));
  t.SetTarget(target);
  return t;
}

Tween RefuseMissing(const char* what) {
  Log::Warning("Tweens", Str(what, " tween without a target; nothing to animate"));
  return {};
}

Vec3 LerpUnclamped(const Vec3& a, const Vec3& b, float t) {
  // Progress past the ends carries on along the line: from 0 to 10, p = 1.1 gives 11.
  return a + (b - a) * t;
}

// Shortest-path rotation that may run past its ends (back and elastic eases).
Quat SlerpUnclamped(const Quat& a, Quat b, float t) {
  // q and -q are the same rotation; flipping the sign picks the shorter way round.
  if (glm::dot(a, b) < 0) b = -b;
  // Rounding can push the dot product of two unit quaternions just above 1, where acos would give
  // NaN.
  float d = std::min(1.0f, glm::dot(a, b));
  float angle = std::acos(d);
  // For nearly equal rotations sin(angle) is close to 0 and the division below would break down,
  // so a normalised straight blend is used.
  if (angle < 1e-5f) return glm::normalize(a + (b - a) * t);
  float s = std::sin(angle);
  return glm::normalize(a * (std::sin((1 - t) * angle) / s) + b * (std::sin(t * angle) / s));
}

// The functions built here hold a plain pointer to the transform. Passing it to Make as well links
// the tween to it, and that link ends the tween when the transform is destroyed.
Tween MoveImpl(Transform* target, const Vec3& to, float duration, bool local) {
  if (!target) return RefuseMissing(local ? "local move" : "move");
  return Make(
      target, duration,
      [target, to, local](const detail::TweenData& d) -> Apply {
        Vec3 from = local ? target->localPosition() : target->position();
        // relative is read when the tween begins, not when it is created, so a SetRelative chained
        // onto the returned Tween still counts.
        Vec3 end = d.relative ? from + to : to;
        if (local) return [target, from, end](float p) { target->SetLocalPosition(LerpUnclamped(from, end, p)); };
        return [target, from, end](float p) { target->SetPosition(LerpUnclamped(from, end, p)); };
      },
      local ? "local move" : "move");
}

Tween RotateQuatImpl(Transform* target, const Quat& to, float duration, bool local) {
  if (!target) return RefuseMissing("rotate");
  return Make(
      target, duration,
      [target, to, local](const detail::TweenData& d) -> Apply {
        Quat from = local ? target->localRotation() : target->rotation();
        // The offset is multiplied on the right, which turns about the start rotation's own axes;
        // the other order would turn about the parent's or the world's.
        Quat end = d.relative ? from * to : to;
        return [target, from, end, local](float p) {
          Quat q = SlerpUnclamped(from, end, p);
          local ? target->SetLocalRotation(q) : target->SetRotation(q);
        };
      },
      "rotate");
}

Tween RotateEulerImpl(Transform* target, const Vec3& eulerTo, float duration, RotateMode mode, bool local) {
  if (!target) return RefuseMissing("rotate");
  if (mode == RotateMode::Fast) {
    // A relative Euler offset turns about the start orientation's axes.
    return RotateQuatImpl(target, math::Euler(eulerTo), duration, local);
  }
  return Make(
      target, duration,
      [target, eulerTo, local](const detail::TweenData& d) -> Apply {
        // Angles are interpolated here, not quaternions, because a quaternion cannot tell 720
        // degrees from no turn. From 0 to 720, p = 0.25 gives 180 degrees.
        Vec3 from = local ? target->localEulerAngles() : target->eulerAngles();
        Vec3 end = d.relative ? from + eulerTo : eulerTo;
        return [target, from, end, local](float p) {
          Quat q = math::Euler(LerpUnclamped(from, end, p));
          local ? target->SetLocalRotation(q) : target->SetRotation(q);
        };
      },
      "rotate");
}

// The points a shake passes through, each an offset from the start; the
// last is zero so the shake ends where it began.
std::vector<Vec3> ShakePoints(float duration, const Vec3& strength, int vibrato, float randomness, bool fadeOut) {
  Random& rnd = Engine::instance->random(RandomStream::Visual);
  // vibrato 10 over 0.5 s gives 5 shakes, plus the closing zero point. At least two are made,
  // however short the tween.
  const int count = std::max(2, int(std::lround(float(std::max(vibrato, 1)) * duration)));
  randomness = math::Clamp(randomness, 0.0f, 180.0f);
  std::vector<Vec3> points;
  points.reserve(std::size_t(count) + 1);
  Vec3 dir = math::Normalized(Vec3(rnd.Range(-1.0f, 1.0f), rnd.Range(-1.0f, 1.0f), rnd.Range(-1.0f, 1.0f)));
  // A unit direction has squared length 1, so a value under 0.5 means the random vector was too
  // short to normalise.
  if (glm::length2(dir) < 0.5f) dir = math::Up();
  for (int i = 0; i < count; ++i) {
    // Turn the reverse of the last direction by up to `randomness` degrees.
    Vec3 axis = math::Normalized(glm::cross(dir, Vec3(rnd.Range(-1.0f, 1.0f), rnd.Range(-1.0f, 1.0f), 1.0f)));
    // The cross product vanishes when the random vector is parallel to dir, and the turn still
    // needs an axis.
    if (glm::length2(axis) < 0.5f) axis = math::Right();
    // Starting from -dir swings each shake to the other side; a randomness of 0 gives a plain back
    // and forth along one line.
    dir = math::AngleAxis(rnd.Range(-randomness, randomness), axis) * -dir;
    // With 5 shakes the factors are 1, 0.8, 0.6, 0.4 and 0.2, and then the zero point follows.
    float fade = fadeOut ? 1.0f - float(i) / float(count) : 1.0f;
    // strength scales each axis separately, so an axis with strength 0 stays still.
    points.push_back(dir * strength * fade);
  }
  points.push_back(Vec3(0));
  return points;
}

Vec3 SampleShake(const std::vector<Vec3>& points, float p) {
  // Segment i runs from points[i-1] (zero before the first) to points[i].
  const float n = float(points.size());
  // With 6 points, p = 0.5 gives at = 3, which is the start of segment 3 and so exactly points[2].
  // Clamping p keeps the index in range when an ease overshoots.
  float at = math::Clamp01(p) * n;
  // At p = 1, at equals the number of points; the last segment is then read at its far end, the
  // zero offset.
  int i = std::min(int(at), int(points.size()) - 1);
  Vec3 a = i == 0 ? Vec3(0) : points[std::size_t(i - 1)];
  return LerpUnclamped(a, points[std::size_t(i)], at - float(i));
}

Tween ShakeImpl(Transform* target, float duration, const Vec3& strength, int vibrato, float randomness, bool fadeOut,
                bool rotation) {
  if (!target) return RefuseMissing("shake");
  Tween t = Make(
      target, duration,
      [=](const detail::TweenData& d) -> Apply {
        // Uses the duration stored in the tween, which Make has already cleaned of NaN and
        // negative values.
        auto points = ShakePoints(d.duration, strength, vibrato, randomness, fadeOut);
        if (rotation) {
          Quat from = target->localRotation();
          // Each offset is added to the rotation read at the start, not to the current one, so
          // shakes do not build up.
          return [=](float p) { target->SetLocalRotation(from * math::Euler(SampleShake(points, p))); };
        }
        Vec3 from = target->localPosition();
        return [=](float p) { target->SetLocalPosition(from + SampleShake(points, p)); };
      },
      "shake");
  // Linear spaces the shakes evenly in time; a caller can still chain another ease before the
  // start.
  return t.SetEase(Ease::Linear);
}

}  // namespace

Tween Move(Transform* target, const Vec3& to, float duration) {
  return MoveImpl(target, to, duration, false);
}
Tween LocalMove(Transform* target, const Vec3& to, float duration) {
  return MoveImpl(target, to, duration, true);
}
Tween Rotate(Transform* target, const Vec3& eulerTo, float duration, RotateMode mode) {
  return RotateEulerImpl(target, eulerTo, duration, mode, false);
}
Tween Rotate(Transform* target, const Quat& to, float duration) {
  return RotateQuatImpl(target, to, duration, false);
}
Tween LocalRotate(Transform* target, const Vec3& eulerTo, float duration, RotateMode mode) {
  return RotateEulerImpl(target, eulerTo, duration, mode, true);
}
Tween LocalRotate(Transform* target, const Quat& to, float duration) {
  return RotateQuatImpl(target, to, duration, true);
}

Tween Scale(Transform* target, const Vec3& to, float duration) {
  if (!target) return RefuseMissing("scale");
  return Make(
      target, duration,
      [target, to](const detail::TweenData& d) -> Apply {
        Vec3 from = target->localScale();
        // A relative scale is added, not multiplied: from 2, an offset of 1 ends at 3.
        Vec3 end = d.relative ? from + to : to;
        return [target, from, end](float p) { target->SetLocalScale(LerpUnclamped(from, end, p)); };
      },
      "scale");
}
Tween Jump(Transform* target, const Vec3& to, float height, int jumps, float duration) {
  if (!target) return RefuseMissing("jump");
  const int hops = std::max(1, jumps);
  return Make(
      target, duration,
      [target, to, height, hops](const detail::TweenData& d) -> Apply {
        Vec3 from = target->position();
        Vec3 end = d.relative ? from + to : to;
        return [target, from, end, height, hops](float p) {
          // Each hop is a parabola over its share of the progress, zero at both ends.
          float at = p * float(hops);
          // t is the progress within the current hop. With 2 hops, p = 0.25 gives t = 0.5 and the
          // full height, as 4 * 0.5 * 0.5 is 1; p = 0.5 gives t = 0, back on the line.
          float t = at - std::floor(at);
          // An ease that overshoots past 1 would otherwise begin an extra hop.
          if (p >= 1.0f) t = 0;
          Vec3 pos = LerpUnclamped(from, end, p);
          pos.y += height * 4.0f * t * (1.0f - t);
          target->SetPosition(pos);
        };
      },
      "jump");
}

Tween Scale(Transform* target, float to, float duration) {
  return Scale(target, Vec3(to), duration);
}

Tween ShakePosition(Transform* target, float duration, const Vec3& strength, int vibrato, float randomness,
                    bool fadeOut) {
  return ShakeImpl(target, duration, strength, vibrato, randomness, fadeOut, false);
}
Tween ShakeRotation(Transform* target, float duration, const Vec3& strength, int vibrato, float randomness,
                    bool fadeOut) {
  return ShakeImpl(target, duration, strength, vibrato, randomness, fadeOut, true);
}

Tween Fade(Fadeable* target, float to, float duration) {
  if (!target) return RefuseMissing("fade");
  // Fadeable itself offers no life token, so the link has to be made through the object's Tracked
  // side, found by a cross cast.
  auto* tracked = dynamic_cast<const Tracked*>(target);
  if (!tracked) {
    Log::Error("Tweens", "fade target is not a component or object; refused (its end could not be noticed)");
    return {};
  }
  return Make(
      tracked, duration,
      [target, to](const detail::TweenData& d) -> Apply {
        float from = target->alpha();
        float end = d.relative ? from + to : to;
        return [target, from, end](float p) { target->SetAlpha(from + (end - from) * p); };
      },
      "fade");
}

Tween To(std::function<float()> getter, std::function<void(float)> setter, float to, float duration) {
  if (!getter || !setter) return RefuseMissing("float");
  // No target is linked at first, so Kill by target cannot reach this tween until the caller uses
  // SetTarget.
  return Make(
      nullptr, duration,
      [getter, setter, to](const detail::TweenData& d) -> Apply {
        // The getter is called once per begin; after that only the setter runs.
        float from = getter();
        float end = d.relative ? from + to : to;
        return [setter, from, end](float p) { setter(from + (end - from) * p); };
      },
      "float");
}

Tween To(std::function<Vec3()> getter, std::function<void(Vec3)> setter, const Vec3& to, float duration) {
  if (!getter || !setter) return RefuseMissing("vector");
  return Make(
      nullptr, duration,
      [getter, setter, to](const detail::TweenData& d) -> Apply {
        Vec3 from = getter();
        Vec3 end = d.relative ? from + to : to;
        return [setter, from, end](float p) { setter(LerpUnclamped(from, end, p)); };
      },
      "vector");
}

Tween To(std::function<Color()> getter, std::function<void(Color)> setter, const Color& to, float duration) {
  if (!getter || !setter) return RefuseMissing("colour");
  return Make(
      nullptr, duration,
      [getter, setter, to](const detail::TweenData&) -> Apply {
        Color from = getter();
        return [setter, from, to](float p) {
          // All four channels, alpha included, are blended separately and without clamping.
          setter(Color(from.r + (to.r - from.r) * p, from.g + (to.g - from.g) * p, from.b + (to.b - from.b) * p,
                       from.a + (to.a - from.a) * p));
        };
      },
      "colour");
}

int Kill(const Tracked* target, bool complete) {
  if (!target || !Engine::instance) return 0;
  // The system may not exist, in which case there are no tweens to end and the count is 0.
  auto* system = Engine::instance->GetSystem<TweenSystem>();
  return system ? system->Kill(target, complete) : 0;
}

bool IsTweening(const Tracked* target) {
  if (!target || !Engine::instance) return false;
  auto* system = Engine::instance->GetSystem<TweenSystem>();
  return system && system->IsTweening(target);
}

}  // namespace tween
}  // namespace engine
