#pragma once
// Keyframed clips that animate the transforms of a hierarchy. Each curve
// drives one property of the transform found at `path` below the animated
// object ("" is the object itself, "Hips/Spine" a descendant). Rotations are
// local Euler angles in degrees; positions and scales are local too.
//
// A clip can also come from a model file: `model` names the file under the
// assets folder and `take` the animation in it (empty: the clip's name). Its
// sampled tracks are filled in when the animator that plays it starts; the
// events stay authored with the clip.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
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

// Sampled keys of one transform channel, as model files store them.
enum class TrackTarget { Position, Rotation, Scale };

struct ClipTrack {
  std::string path;
  TrackTarget target = TrackTarget::Position;
  bool step = false;  // hold each key until the next; else linear (rotations slerp)
  std::vector<float> times;
  std::vector<Vec4> values;  // xyz, or a rotation as a quaternion (x, y, z, w)

  float endTime() const { return times.empty() ? 0.0f : times.back(); }
  Vec4 Sample(float time) const;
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
  std::string model;
  std::string take;
  // Shared by every copy of a clip from the same model take.
  std::shared_ptr<const std::vector<ClipTrack>> tracks;

  float Length() const;
  bool fromModel() const { return !model.empty(); }
  const std::string& takeName() const { return take.empty() ? name : take; }
};

}  // namespace engine
