#pragma once
// The interface kit's easing curves: 31 named curves, a custom-curve
// variant, a lookup by name and the settings record of one eased animation
// (used by the focus-scroll controller). Each curve maps (from, to, t) to a
// value, with t clamped to [0, 1].

#include <cstdint>
#include <functional>
#include <string_view>

#include "engine/motion/AnimationCurve.h"

namespace velorin {

enum class EasingTypes : std::int32_t {
  Linear = 0,
  QuadraticIn = 1,
  QuadraticOut = 2,
  QuadraticInOut = 3,
  QuarticIn = 4,
  QuarticOut = 5,
  QuarticInOut = 6,
  QuinticIn = 7,
  QuinticOut = 8,
  QuinticInOut = 9,
  CubicIn = 10,
  CubicOut = 11,
  CubicInOut = 12,
  ExponentialIn = 13,
  ExponentialOut = 14,
  ExponentialInOut = 15,
  CircularIn = 16,
  CircularOut = 17,
  CircularInOut = 18,
  SinusoidalIn = 19,
  SinusoidalOut = 20,
  SinusoidalInOut = 21,
  ElasticIn = 22,
  ElasticOut = 23,
  ElasticInOut = 24,
  BounceIn = 25,
  BounceOut = 26,
  BounceInOut = 27,
  BackIn = 28,
  BackOut = 29,
  BackInOut = 30,
};

enum class TweenRepeat { Once = 0, PingPong = 1, Loop = 2 };

// Member names as scene files write them; false for an unknown name.
const char* ToString(EasingTypes type);
bool TryParse(std::string_view name, EasingTypes& out);
const char* ToString(TweenRepeat repeat);
bool TryParse(std::string_view name, TweenRepeat& out);

struct TweenSettings {
  bool eased = true;
  bool useCustomCurve = false;
  EasingTypes easing = EasingTypes::QuadraticOut;
  engine::AnimationCurve animationCurve = engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
  float animationLength = 1;
  bool unscaledTime = false;
  TweenRepeat animationRepeat = TweenRepeat::Once;
};

using EasingFunction = std::function<float(float from, float to, float t)>;

class EasingFunctions {
 public:
  static float Linear(float from, float to, float t);
  static float QuadraticIn(float from, float to, float t);
  static float QuadraticOut(float from, float to, float t);
  static float QuadraticInOut(float from, float to, float t);
  static float QuarticIn(float from, float to, float t);
  static float QuarticOut(float from, float to, float t);
  static float QuarticInOut(float from, float to, float t);
  static float QuinticIn(float from, float to, float t);
  static float QuinticOut(float from, float to, float t);
  static float QuinticInOut(float from, float to, float t);
  static float CubicIn(float from, float to, float t);
  static float CubicOut(float from, float to, float t);
  static float CubicInOut(float from, float to, float t);
  static float ExponentialIn(float from, float to, float t);
  static float ExponentialOut(float from, float to, float t);
  static float ExponentialInOut(float from, float to, float t);
  static float CircularIn(float from, float to, float t);
  static float CircularOut(float from, float to, float t);
  static float CircularInOut(float from, float to, float t);
  static float SinusoidalIn(float from, float to, float t);
  static float SinusoidalOut(float from, float to, float t);
  static float SinusoidalInOut(float from, float to, float t);
  static float ElasticIn(float from, float to, float t);
  static float ElasticOut(float from, float to, float t);
  static float ElasticInOut(float from, float to, float t);
  static float BounceIn(float from, float to, float t);
  static float BounceOut(float from, float to, float t);
  static float BounceInOut(float from, float to, float t);
  static float BackIn(float from, float to, float t);
  static float BackOut(float from, float to, float t);
  static float BackInOut(float from, float to, float t);

  // from + (to - from) * curve(clamp(t, 0, 1)).
  static float CustomCurve(float from, float to, float t, const engine::AnimationCurve& curve);

  // The curve of that member. Throws std::out_of_range for any other value.
  static EasingFunction Function(EasingTypes type);
  // A function that calls CustomCurve with its own copy of the curve.
  static EasingFunction AnimationCurveFunction(const engine::AnimationCurve& curve);

  // b - a.
  static float Difference(float a, float b);
};

}  // namespace velorin
