#pragma once
// One key of a float curve: a value at a time, with the slopes (value per
// second) arriving at and leaving the key.

namespace engine {

struct Keyframe {
  float time = 0;
  float value = 0;
  float inTangent = 0;
  float outTangent = 0;
};

}  // namespace engine
