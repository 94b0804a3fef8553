#pragma once
// Authored float curves as data. Scene files fill CurveData; the motion
// module evaluates it (Hermite between keys, clamped at both ends).

#include <vector>

namespace engine {

struct Keyframe {
  float time = 0;
  float value = 0;
  float inTangent = 0;   // slope arriving at this key
  float outTangent = 0;  // slope leaving it

  bool operator==(const Keyframe&) const = default;
};

// Keys in increasing time. A type derived from CurveData is authored as a
// curve too, so an evaluating curve class can be a field directly.
struct CurveData {
  std::vector<Keyframe> keys;

  bool operator==(const CurveData&) const = default;
};

}  // namespace engine
