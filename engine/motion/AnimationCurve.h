#pragma once
// A float curve through keyframes, evaluated piecewise as cubic Hermite
// splines between neighbouring keys. Before the first key and after the last
// the curve holds the end values. An infinite tangent makes a step: the
// segment keeps its left key's value.

#include <vector>

#include "engine/core/Keyframe.h"

namespace engine {

class AnimationCurve {
 public:
  AnimationCurve() = default;
  // Keys may come in any order; they are sorted by time.
  explicit AnimationCurve(std::vector<Keyframe> keys);

  // A straight line from (t0, v0) to (t1, v1).
  static AnimationCurve Linear(float t0, float v0, float t1, float v1);
  // Flat at both ends: slow start, slow finish.
  static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);
  static AnimationCurve Constant(float t0, float t1, float value);

  // 0 when there are no keys.
  float Evaluate(float time) const;

  // Inserts a key in time order; returns its index.
  int AddKey(const Keyframe& key);
  int AddKey(float time, float value) { return AddKey(Keyframe{time, value, 0, 0}); }
  void RemoveKey(int index);
  void SetKeys(std::vector<Keyframe> keys);

  const std::vector<Keyframe>& keys() const { return keys_; }
  int length() const { return int(keys_.size()); }
  bool empty() const { return keys_.empty(); }
  // Time of the first and last key (0 when empty).
  float startTime() const { return keys_.empty() ? 0.0f : keys_.front().time; }
  float endTime() const { return keys_.empty() ? 0.0f : keys_.back().time; }

 private:
  std::vector<Keyframe> keys_;
};

}  // namespace engine
