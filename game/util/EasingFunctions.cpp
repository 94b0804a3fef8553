/*
 * Computes the value of a tween between two ends at progress t. Apart from Linear, each named
 * curve clamps t to 0..1 and shapes it into a factor that starts at 0 and ends at 1, which Scale
 * maps onto from..to. Function picks a curve by enum value, AnimationCurveFunction wraps an
 * authored curve in the same signature, and ToString and TryParse convert the enums to and from
 * names. No state is kept between calls.
 */
#include "game/util/EasingFunctions.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

#include "engine/core/Math.h"

namespace velorin {

namespace {

// The constants as the curves were tuned with them.
constexpr float kPi = 3.14159274f;
constexpr float kTwoPi = 6.2831855f;
// ElasticIn and ElasticOut make one sine turn per 0.4 of t; ElasticInOut works on doubled time, so
// a turn there takes 0.2.
constexpr float kElasticPeriod = 0.4f;
constexpr float kElasticPhase = 0.1f;  // period / 4, for amplitude 1
// Sets the overshoot: with this value BackIn dips about 10% of the range below `from`, near t =
// 0.42.
constexpr float kBack = 1.70158f;
// Larger because BackInOut halves each part: the dip of about 0.2 becomes 0.1, the same as in
// BackIn.
constexpr float kBackInOut = 2.5949094f;  // kBack * 1.525
// 2.75 squared, so the first bounce arc reaches 1 at t = 1 / 2.75.
constexpr float kBounce = 7.5625f;
constexpr float kBounce1 = 0.36363637f;        // 1 / 2.75
constexpr float kBounce2 = 0.72727275f;        // 2 / 2.75
constexpr float kBounce3 = 0.90909094f;        // 2.5 / 2.75
constexpr float kBounceOffset1 = 0.54545456f;  // 1.5 / 2.75
constexpr float kBounceOffset2 = 0.8181818f;   // 2.25 / 2.75
constexpr float kBounceOffset3 = 0.95454544f;  // 2.625 / 2.75

// t within 1e-6 of 1 counts as 1, while near 0 only 0 itself does.
bool Approximately(float a, float b) { return engine::math::Approximately(a, b); }

float Clamp01(float t) {
  return engine::math::Clamp01(t);
}
// f is not clamped; the elastic and back curves rely on this to go past the ends: Scale(0, 100,
// -0.1) is -10.
float Scale(float from, float to, float f) {
  return from + (to - from) * f;
}

// Four parabolas, each later one centred on its offset and raised so that neighbours meet at 1.
// For t = 0.5 the second applies: t becomes -0.04545, and 7.5625 * 0.002066 + 0.75 gives 0.7656.
float BounceOutF(float t) {
  if (t < kBounce1) return kBounce * t * t;
  if (t < kBounce2) {
    t -= kBounceOffset1;
    return kBounce * t * t + 0.75f;
  }
  if (t < kBounce3) {
    t -= kBounceOffset2;
    return kBounce * t * t + 0.9375f;
  }
  t -= kBounceOffset3;
  return kBounce * t * t + 0.984375f;
}

// BounceOutF reversed in time and value, so the small bounces come first: BounceInF(0.5) is 1 -
// 0.7656 = 0.2344.
float BounceInF(float t) {
  return 1.0f - BounceOutF(1.0f - t);
}

// A name's position is its enum number: ToString indexes with it and TryParse casts it back. The
// order must match EasingTypes, or names silently map to other curves.
constexpr const char* kEasingNames[] = {
    "Linear",        "QuadraticIn",   "QuadraticOut",   "QuadraticInOut",   "QuarticIn",  "QuarticOut",
    "QuarticInOut",  "QuinticIn",     "QuinticOut",     "QuinticInOut",     "CubicIn",    "CubicOut",
    "CubicInOut",    "ExponentialIn", "ExponentialOut", "ExponentialInOut", "CircularIn", "CircularOut",
    "CircularInOut", "SinusoidalIn",  "SinusoidalOut",  "SinusoidalInOut",  "ElasticIn",  "ElasticOut",
    "ElasticInOut",  "BounceIn",      "BounceOut",      "BounceInOut",      "BackIn",     "BackOut",
    "BackInOut",
};
constexpr int kEasingCount = int(sizeof(kEasingNames) / sizeof(kEasingNames[0]));
// The same order rule holds for TweenRepeat. Its two converters use a literal 3, so a new name
// means changing that too.
constexpr const char* kRepeatNames[] = {"Once", "PingPong", "Loop"};

}  // namespace

// A value outside the table gives an empty string, not null.
const char* ToString(EasingTypes type) {
  const int i = int(type);
  return i >= 0 && i < kEasingCount ? kEasingNames[i] : "";
}

// The match is exact and case-sensitive. On failure `out` keeps its value, so a caller can set a
// default first.
bool TryParse(std::string_view name, EasingTypes& out) {
  for (int i = 0; i < kEasingCount; ++i)
    if (name == kEasingNames[i]) {
      out = EasingTypes(i);
      return true;
    }
  return false;
}

const char* ToString(TweenRepeat repeat) {
  const int i = int(repeat);
  return i >= 0 && i < 3 ? kRepeatNames[i] : "";
}

bool TryParse(std::string_view name, TweenRepeat& out) {
  for (int i = 0; i < 3; ++i)
    if (name == kRepeatNames[i]) {
      out = TweenRepeat(i);
      return true;
    }
  return false;
}

// Leaves any clamping of t to the engine's Lerp, unlike the other curves.
float EasingFunctions::Linear(float from, float to, float t) {
  return engine::math::Lerp(from, to, t);
}

float EasingFunctions::QuadraticIn(float from, float to, float t) {
  t = Clamp01(t);
  return Scale(from, to, t * t);
}

float EasingFunctions::QuadraticOut(float from, float to, float t) {
  t = Clamp01(t);
  return Scale(from, to, t * (2.0f - t));
}

float EasingFunctions::QuadraticInOut(float from, float to, float t) {
  t = Clamp01(t);
  float u = t * 2.0f;
  if (u < 1.0f) return Scale(from, to, 0.5f * u * u);
  // At t = 0.75, u is 1.5 and the factor is -0.5 * (0.5 * -1.5 - 1) = 0.875. Both halves give 0.5
  // at u = 1, so there is no jump.
  return Scale(from, to, -0.5f * ((u - 1.0f) * (u - 3.0f) - 1.0f));
}

float EasingFunctions::CubicIn(float from, float to, float t) {
  t = Clamp01(t);
  return Scale(from, to, t * t * t);
}

float EasingFunctions::CubicOut(float from, float to, float t) {
  t = Clamp01(t);
  float v = t - 1.0f;
  return Scale(from, to, v * v * v + 1.0f);
}

float EasingFunctions::CubicInOut(float from, float to, float t) {
  t = Clamp01(t);
  float u = t * 2.0f;
  if (u < 1.0f) return Scale(from, to, 0.5f * u * u * u);
  // Moves u from 1..2 to -1..0, so the second half eases out to `to`. At t = 0.75, u is -0.5 and
  // the factor 0.5 * (-0.125 + 2) = 0.9375.
  u -= 2.0f;
  return Scale(from, to, 0.5f * (u * u * u + 2.0f));
}

float EasingFunctions::QuarticIn(float from, float to, float t) {
  t = Clamp01(t);
  return Scale(from, to, t * t * t * t);
}

float EasingFunctions::QuarticOut(float from, float to, float t) {
  t = Clamp01(t);
  float v = t - 1.0f;
  // An even power makes v's term positive, so it is subtracted from 1, where the cubic and quintic
  // versions add it.
  return Scale(from, to, 1.0f - v * v * v * v);
}

float EasingFunctions::QuarticInOut(float from, float to, float t) {
  t = Clamp01(t);
  float u = t * 2.0f;
  if (u < 1.0f) return Scale(from, to, 0.5f * u * u * u * u);
  u -= 2.0f;
  return Scale(from, to, -0.5f * (u * u * u * u - 2.0f));
}

float EasingFunctions::QuinticIn(float from, float to, float t) {
  t = Clamp01(t);
  return Scale(from, to, t * t * t * t * t);
}

float EasingFunctions::QuinticOut(float from, float to, float t) {
  t = Clamp01(t);
  float v = t - 1.0f;
  return Scale(from, to, v * v * v * v * v + 1.0f);
}

float EasingFunctions::QuinticInOut(float from, float to, float t) {
  t = Clamp01(t);
  float u = t * 2.0f;
  if (u < 1.0f) return Scale(from, to, 0.5f * u * u * u * u * u);
  u -= 2.0f;
  return Scale(from, to, 0.5f * (u * u * u * u * u + 2.0f));
}

float EasingFunctions::SinusoidalIn(float from, float to, float t) {
  t = Clamp01(t);
  return Scale(from, to, 1.0f - std::cos(t * kPi / 2.0f));
}

float EasingFunctions::SinusoidalOut(float from, float to, float t) {
  t = Clamp01(t);
  return Scale(from, to, std::sin(t * kPi / 2.0f));
}

float EasingFunctions::SinusoidalInOut(float from, float to, float t) {
  t = Clamp01(t);
  return Scale(from, to, 0.5f * (1.0f - std::cos(kPi * t)));
}

float EasingFunctions::ExponentialIn(float from, float to, float t) {
  t = Clamp01(t);
  // 1024^(t - 1) is still 1/1024 at t = 0, so the start is forced to 0 to return exactly `from`.
  return Scale(from, to, Approximately(t, 0.0f) ? 0.0f : std::pow(1024.0f, t - 1.0f));
}

float EasingFunctions::ExponentialOut(float from, float to, float t) {
  t = Clamp01(t);
  // Likewise the formula stops at 1 - 1/1024 when t = 1.
  return Scale(from, to, Approximately(t, 1.0f) ? 1.0f : 1.0f - std::pow(2.0f, -10.0f * t));
}

float EasingFunctions::ExponentialInOut(float from, float to, float t) {
  t = Clamp01(t);
  // Unforced, the two halves would start at 1/2048 and end at 1 - 1/2048.
  if (Approximately(t, 0.0f)) return from;
  if (Approximately(t, 1.0f)) return to;
  float u = t * 2.0f;
  if (u < 1.0f) return Scale(from, to, 0.5f * std::pow(1024.0f, u - 1.0f));
  return Scale(from, to, 0.5f * (2.0f - std::pow(2.0f, -10.0f * (u - 1.0f))));
}

float EasingFunctions::CircularIn(float from, float to, float t) {
  t = Clamp01(t);
  // Relies on the clamp: t above 1 would put a negative number under the root and give NaN. At t =
  // 0.6 the factor is 1 - 0.8 = 0.2.
  return Scale(from, to, 1.0f - std::sqrt(1.0f - t * t));
}

float EasingFunctions::CircularOut(float from, float to, float t) {
  t = Clamp01(t);
  float v = t - 1.0f;
  return Scale(from, to, std::sqrt(1.0f - v * v));
}

float EasingFunctions::CircularInOut(float from, float to, float t) {
  t = Clamp01(t);
  float u = t * 2.0f;
  if (u < 1.0f) return Scale(from, to, -0.5f * (std::sqrt(1.0f - u * u) - 1.0f));
  u -= 2.0f;
  return Scale(from, to, 0.5f * (std::sqrt(1.0f - u * u) + 1.0f));
}

float EasingFunctions::ElasticIn(float from, float to, float t) {
  t = Clamp01(t);
  if (Approximately(t, 0.0f)) return from;
  if (Approximately(t, 1.0f)) return to;
  // A sine that swells towards the end. At t = 0.8 it is -0.25 * sin(-1.5 pi) = -0.25, a quarter
  // of the range below `from`.
  float f = -std::pow(2.0f, 10.0f * (t - 1.0f)) * std::sin((t - 1.0f - kElasticPhase) * kTwoPi / kElasticPeriod);
  return Scale(from, to, f);
}

float EasingFunctions::ElasticOut(float from, float to, float t) {
  t = Clamp01(t);
  if (Approximately(t, 0.0f)) return from;
  if (Approximately(t, 1.0f)) return to;
  // A sine that dies away around 1. At t = 0.2 it is 0.25 * sin(0.5 pi) + 1 = 1.25, past `to`.
  float f = std::pow(2.0f, -10.0f * t) * std::sin((t - kElasticPhase) * kTwoPi / kElasticPeriod) + 1.0f;
  return Scale(from, to, f);
}

float EasingFunctions::ElasticInOut(float from, float to, float t) {
  t = Clamp01(t);
  if (Approximately(t, 0.0f)) return from;
  if (Approximately(t, 1.0f)) return to;
  float u = t * 2.0f;
  // v runs from -1 to 1. At v = 0 the sine is -1 and both halves give 0.5, so they join.
  float v = u - 1.0f;
  float angle = (v - kElasticPhase) * kTwoPi / kElasticPeriod;
  if (u < 1.0f) return Scale(from, to, -0.5f * std::pow(2.0f, 10.0f * v) * std::sin(angle));
  return Scale(from, to, 0.5f * std::pow(2.0f, -10.0f * v) * std::sin(angle) + 1.0f);
}

float EasingFunctions::BounceIn(float from, float to, float t) {
  return Scale(from, to, BounceInF(Clamp01(t)));
}

float EasingFunctions::BounceOut(float from, float to, float t) {
  return Scale(from, to, BounceOutF(Clamp01(t)));
}

float EasingFunctions::BounceInOut(float from, float to, float t) {
  t = Clamp01(t);
  // Each half plays a whole bounce at double speed and half height; they meet at 0.5.
  if (t < 0.5f) return Scale(from, to, 0.5f * BounceInF(t * 2.0f));
  return Scale(from, to, 0.5f * BounceOutF(t * 2.0f - 1.0f) + 0.5f);
}

float EasingFunctions::BackIn(float from, float to, float t) {
  t = Clamp01(t);
  return Scale(from, to, t * t * ((kBack + 1.0f) * t - kBack));
}

float EasingFunctions::BackOut(float from, float to, float t) {
  t = Clamp01(t);
  float v = t - 1.0f;
  return Scale(from, to, v * v * ((kBack + 1.0f) * v + kBack) + 1.0f);
}

float EasingFunctions::BackInOut(float from, float to, float t) {
  t = Clamp01(t);
  float u = t * 2.0f;
  if (u < 1.0f) return Scale(from, to, 0.5f * (u * u * ((kBackInOut + 1.0f) * u - kBackInOut)));
  u -= 2.0f;
  return Scale(from, to, 0.5f * (u * u * ((kBackInOut + 1.0f) * u + kBackInOut) + 2.0f));
}

// Only the time is clamped. The curve's own value is used as it is, so it may leave from..to or
// end somewhere other than `to`.
float EasingFunctions::CustomCurve(float from, float to, float t, const engine::AnimationCurve& curve) {
  return from + (to - from) * curve.Evaluate(Clamp01(t));
}

// With no default case, compilers can warn about an enumerator left out. A number outside the enum
// reaches the throw, while ToString answers it with an empty string.
EasingFunction EasingFunctions::Function(EasingTypes type) {
  switch (type) {
    case EasingTypes::Linear: return &Linear;
    case EasingTypes::QuadraticIn: return &QuadraticIn;
    case EasingTypes::QuadraticOut: return &QuadraticOut;
    case EasingTypes::QuadraticInOut: return &QuadraticInOut;
    case EasingTypes::QuarticIn: return &QuarticIn;
    case EasingTypes::QuarticOut: return &QuarticOut;
    case EasingTypes::QuarticInOut: return &QuarticInOut;
    case EasingTypes::QuinticIn: return &QuinticIn;
    case EasingTypes::QuinticOut: return &QuinticOut;
    case EasingTypes::QuinticInOut: return &QuinticInOut;
    case EasingTypes::CubicIn: return &CubicIn;
    case EasingTypes::CubicOut: return &CubicOut;
    case EasingTypes::CubicInOut: return &CubicInOut;
    case EasingTypes::ExponentialIn: return &ExponentialIn;
    case EasingTypes::ExponentialOut: return &ExponentialOut;
    case EasingTypes::ExponentialInOut: return &ExponentialInOut;
    case EasingTypes::CircularIn: return &CircularIn;
    case EasingTypes::CircularOut: return &CircularOut;
    case EasingTypes::CircularInOut: return &CircularInOut;
    case EasingTypes::SinusoidalIn: return &SinusoidalIn;
    case EasingTypes::SinusoidalOut: return &SinusoidalOut;
    case EasingTypes::SinusoidalInOut: return &SinusoidalInOut;
    case EasingTypes::ElasticIn: return &ElasticIn;
    case EasingTypes::ElasticOut: return &ElasticOut;
    case EasingTypes::ElasticInOut: return &ElasticInOut;
    case EasingTypes::BounceIn: return &BounceIn;
    case EasingTypes::BounceOut: return &BounceOut;
    case EasingTypes::BounceInOut: return &BounceInOut;
    case EasingTypes::BackIn: return &BackIn;
    case EasingTypes::BackOut: return &BackOut;
    case EasingTypes::BackInOut: return &BackInOut;
  }
  throw std::out_of_range("EasingFunctions::Function: no easing curve for value " + std::to_string(int(type)));
}

// The lambda captures its own copy of the curve, so the returned function may outlive the
// argument.
EasingFunction EasingFunctions::AnimationCurveFunction(const engine::AnimationCurve& curve) {
  return [curve](float from, float to, float t) { return CustomCurve(from, to, t, curve); };
}

// Signed step from a to b, the same as b - a: Difference(5, 2) is -3 and Difference(2, 5) is 3.
float EasingFunctions::Difference(float a, float b) {
  float d = std::fabs(a - b);
  return a > b ? -d : d;
}

}  // namespace velorin
