/*
 * Turns normalised time into eased progress, and maps eases to and from their names. Evaluate
 * settles both ends first, then picks a closed formula by enumerator, handing the bounce and
 * elastic curves to helpers. The two-part in-out cases run the in shape and then the out shape,
 * each at half height, so the halves meet at 0.5. EaseName and ParseEase share one table indexed
 * by the enum's value.
 */
#include "engine/motion/Ease.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr float kPiF = 3.14159265358979323846f;
// Sets how far the back eases overshoot: OutBack peaks near 1.1 at t of about 0.58, and InBack
// dips to about -0.1 at t of about 0.42.
constexpr float kBack = 1.70158f;
constexpr float kBackInOut = kBack * 1.525f;
constexpr float kElasticPeriod = 0.3f;
constexpr float kElasticInOutPeriod = 0.45f;

// Joins four parabolas. kN is kD squared, so the first reaches 1 at t = 1/2.75; the added offsets
// (0.75, 0.9375, 0.984375) make the others touch 1 at each join too. Changing one constant alone
// opens a jump.
float OutBounce(float t) {
  constexpr float kN = 7.5625f;
  constexpr float kD = 2.75f;
  if (t < 1 / kD) return kN * t * t;
  if (t < 2 / kD) {
    t -= 1.5f / kD;
    return kN * t * t + 0.75f;
  }
  if (t < 2.5f / kD) {
    t -= 2.25f / kD;
    return kN * t * t + 0.9375f;
  }
  t -= 2.625f / kD;
  return kN * t * t + 0.984375f;
}

float InElastic(float t, float period) {
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  // The quarter-period shift puts the sine at -1 when t is 1, so the negated curve lands on 1. At
  // t = 0 the formula would leave about -0.0005, hence the guard above.
  const float s = period / 4;
  return -std::pow(2.0f, 10 * (t - 1)) * std::sin((t - 1 - s) * 2 * kPiF / period);
}

float OutElastic(float t, float period) {
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  const float s = period / 4;
  return std::pow(2.0f, -10 * t) * std::sin((t - s) * 2 * kPiF / period) + 1;
}

// Must follow the order of the Ease enum, since the index is the enumerator's value. An enumerator
// without a name here would leave a null last entry, which ParseEase must not compare against.
constexpr const char* kNames[kEaseCount] = {
    "Linear",       "InSine",     "OutSine",   "InOutSine", "InQuad",     "OutQuad",   "InOutQuad",   "InCubic",
    "OutCubic",     "InOutCubic", "InQuart",   "OutQuart",  "InOutQuart", "InQuint",   "OutQuint",    "InOutQuint",
    "InExpo",       "OutExpo",    "InOutExpo", "InCirc",    "OutCirc",    "InOutCirc", "InElastic",   "OutElastic",
    "InOutElastic", "InBack",     "OutBack",   "InOutBack", "InBounce",   "OutBounce", "InOutBounce",
};

}  // namespace

float Evaluate(Ease ease, float t) {
  if (!(t > 0)) return 0;  // also NaN
  // Both ends are exact whatever the formula gives: InExpo would start at 2^-10 rather than 0. The
  // range also keeps the square roots of the circular eases real.
  if (t >= 1) return 1;
  const float u = t * 2;  // for the in-out halves
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::InSine: return 1 - std::cos(t * kPiF / 2);
    case Ease::OutSine: return std::sin(t * kPiF / 2);
    case Ease::InOutSine: return 0.5f * (1 - std::cos(kPiF * t));
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return t * (2 - t);
    case Ease::InOutQuad: return u < 1 ? 0.5f * u * u : 1 - 0.5f * (2 - u) * (2 - u);
    case Ease::InCubic: return t * t * t;
    case Ease::OutCubic: return 1 - std::pow(1 - t, 3.0f);
    case Ease::InOutCubic: return u < 1 ? 0.5f * u * u * u : 1 - 0.5f * std::pow(2 - u, 3.0f);
    case Ease::InQuart: return std::pow(t, 4.0f);
    case Ease::OutQuart: return 1 - std::pow(1 - t, 4.0f);
    case Ease::InOutQuart: return u < 1 ? 0.5f * std::pow(u, 4.0f) : 1 - 0.5f * std::pow(2 - u, 4.0f);
    case Ease::InQuint: return std::pow(t, 5.0f);
    case Ease::OutQuint: return 1 - std::pow(1 - t, 5.0f);
    case Ease::InOutQuint: return u < 1 ? 0.5f * std::pow(u, 5.0f) : 1 - 0.5f * std::pow(2 - u, 5.0f);
    case Ease::InExpo: return std::pow(2.0f, 10 * (t - 1));
    case Ease::OutExpo: return 1 - std::pow(2.0f, -10 * t);
    case Ease::InOutExpo:
      return u < 1 ? 0.5f * std::pow(2.0f, 10 * (u - 1)) : 0.5f * (2 - std::pow(2.0f, -10 * (u - 1)));
    case Ease::InCirc: return 1 - std::sqrt(1 - t * t);
    case Ease::OutCirc: return std::sqrt(1 - (t - 1) * (t - 1));
    case Ease::InOutCirc:
      return u < 1 ? 0.5f * (1 - std::sqrt(1 - u * u)) : 0.5f * (std::sqrt(1 - (u - 2) * (u - 2)) + 1);
    case Ease::InElastic: return InElastic(t, kElasticPeriod);
    case Ease::OutElastic: return OutElastic(t, kElasticPeriod);
    case Ease::InOutElastic:
      return u < 1 ? 0.5f * InElastic(u, kElasticInOutPeriod) : 0.5f + 0.5f * OutElastic(u - 1, kElasticInOutPeriod);
    case Ease::InBack: return t * t * ((kBack + 1) * t - kBack);
    case Ease::OutBack: {
      const float v = t - 1;
      return v * v * ((kBack + 1) * v + kBack) + 1;
    }
    case Ease::InOutBack:
      if (u < 1) return 0.5f * u * u * ((kBackInOut + 1) * u - kBackInOut);
      return 0.5f * ((u - 2) * (u - 2) * ((kBackInOut + 1) * (u - 2) + kBackInOut) + 2);
    case Ease::InBounce: return 1 - OutBounce(1 - t);
    case Ease::OutBounce: return OutBounce(t);
    case Ease::InOutBounce: return u < 1 ? 0.5f * (1 - OutBounce(1 - u)) : 0.5f * OutBounce(u - 1) + 0.5f;
  }
  // Reached only by a value outside the enum, which then behaves as linear, matching EaseName's
  // fallback.
  return t;
}

const char* EaseName(Ease ease) {
  const int i = int(ease);
  return i >= 0 && i < kEaseCount ? kNames[i] : "Linear";
}

bool ParseEase(std::string_view name, Ease& out) {
  for (int i = 0; i < kEaseCount; ++i)
    if (name == kNames[i]) {
      out = Ease(i);
      return true;
    }
  return false;
}

}  // namespace engine
