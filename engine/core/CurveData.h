#pragma once
// The keys of an authored float curve as plain data, for code that only keeps
// them; the motion module's AnimationCurve evaluates them. Any type with
// keys() and SetKeys() like these is authored as a curve (see TypeRegistry.h).

#include <utility>
#include <vector>

#include "engine/core/Keyframe.h"

namespace engine {

class CurveData {
 public:
  CurveData() = default;
  explicit CurveData(std::vector<Keyframe> keys) : keys_(std::move(keys)) {}

  const std::vector<Keyframe>& keys() const { return keys_; }
  void SetKeys(std::vector<Keyframe> keys) { keys_ = std::move(keys); }

 private:
  std::vector<Keyframe> keys_;
};

}  // namespace engine
