/*
 * Keeps keys sorted by time and evaluates them as cubic Hermite segments, holding the end values
 * outside the keys. Evaluate's binary search relies on the sorting, so SetKeys sorts and AddKey
 * inserts at the right place. The factories shape their curves purely through the tangents they
 * give one or two keys.
 */
#include "engine/motion/AnimationCurve.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
bool ByTime(const Keyframe& a, const Keyframe& b) {
  return a.time < b.time;
}
}  // namespace

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) {
  SetKeys(std::move(keys));
}

void AnimationCurve::SetKeys(std::vector<Keyframe> keys) {
  keys_ = std::move(keys);
  // Stable, so keys at equal times keep their given order; AddKey likewise puts a new key after
  // its equals.
  std::stable_sort(keys_.begin(), keys_.end(), ByTime);
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
  // Equal times would divide by zero below, so a single key with the end value stands for both.
  if (t0 == t1) return AnimationCurve({Keyframe{t0, v1, 0, 0}});
  // With both inner tangents equal to the slope the cubic is a straight line. From (0, 2) to (4,
  // 10) the slope is 2, and halfway Evaluate adds 1 + 1 + 5 - 1 = 6.
  float slope = (v1 - v0) / (t1 - t0);
  return AnimationCurve({Keyframe{t0, v0, 0, slope}, Keyframe{t1, v1, slope, 0}});
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
  if (t0 == t1) return AnimationCurve({Keyframe{t0, v1, 0, 0}});
  return AnimationCurve({Keyframe{t0, v0, 0, 0}, Keyframe{t1, v1, 0, 0}});
}

AnimationCurve AnimationCurve::Constant(float t0, float t1, float value) {
  return AnimationCurve({Keyframe{t0, value, 0, 0}, Keyframe{t1, value, 0, 0}});
}

int AnimationCurve::AddKey(const Keyframe& key) {
  auto at = std::upper_bound(keys_.begin(), keys_.end(), key, ByTime);
  auto inserted = keys_.insert(at, key);
  return int(inserted - keys_.begin());
}

void AnimationCurve::RemoveKey(int index) {
  if (index >= 0 && index < int(keys_.size())) keys_.erase(keys_.begin() + index);
}

float AnimationCurve::Evaluate(float time) const {
  if (keys_.empty()) return 0.0f;
  // NaN fails both range checks below and would reach the search, so it is read as the first key's
  // time.
  if (std::isnan(time)) time = keys_.front().time;
  if (time <= keys_.front().time) return keys_.front().value;
  if (time >= keys_.back().time) return keys_.back().value;

  // First key after `time`; the segment runs from the key before it.
  auto next = std::upper_bound(keys_.begin(), keys_.end(), time, [](float t, const Keyframe& k) { return t < k.time; });
  const Keyframe& b = *next;
  // A key exists on both sides, since times at or beyond the ends have already returned.
  const Keyframe& a = *(next - 1);
  const float dt = b.time - a.time;
  if (dt <= 0.0f) return b.value;
  // An infinite tangent on either side makes the segment a step that holds a's value until b's
  // time.
  if (std::isinf(a.outTangent) || std::isinf(b.inTangent)) return a.value;

  const float s = (time - a.time) / dt;
  const float s2 = s * s;
  const float s3 = s2 * s;
  const float h00 = 2 * s3 - 3 * s2 + 1;
  const float h10 = s3 - 2 * s2 + s;
  const float h01 = -2 * s3 + 3 * s2;
  const float h11 = s3 - s2;
  // Tangents are per unit of time while s runs from 0 to 1, so dt rescales them.
  return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

}  // namespace engine
