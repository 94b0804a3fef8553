#pragma once
// Keyframed clips that animate the transforms of a hierarchy. Each curve
// drives one property of the transform found at `path` below the animated
// object ("" is the object itself, "Hips/Spine" a descendant). Rotations are
// local Euler angles in degrees; positions and scales are local too.

#include <string>
#include <string_view>
#include <vector>

#include "engine/motion/AnimationCurve.h"

namespace engine {

enum class ClipProperty {
  PositionX,
  PositionY,
  PositionZ,
  RotationX,
  RotationY,
  RotationZ,
  ScaleX,
  ScaleY,
  ScaleZ,
  Active,  // the object is active while the curve is at 0.5 or above
};

const char* ClipPropertyName(ClipProperty property);
bool ParseClipProperty(std::string_view name, ClipProperty& out);

struct ClipCurve {
  std::string path;
  ClipProperty property = ClipProperty::PositionX;
  AnimationCurve curve;
};

// Calls the operation `function` of the animated object's components when
// playback passes `time` (seconds into the clip).
struct AnimationEvent {
  float time = 0;
  std::string function;
  std::string stringParameter;
  float floatParameter = 0;
  int intParameter = 0;
};

struct AnimationClip {
  std::string name;
  float length = 0;  // seconds; 0: the time of the last key of any curve
  bool loop = false;
  std::vector<ClipCurve> curves;
  std::vector<AnimationEvent> events;

  float Length() const;
};

}  // namespace engine
