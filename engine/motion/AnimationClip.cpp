/*
 * Translates clip properties to and from their names, works out how long a clip lasts and samples
 * the keyed tracks of model takes.
 */
#include "engine/motion/AnimationClip.h"

#include <algorithm>

namespace engine {

namespace {
// Indexed by the value of ClipProperty, so the order must match the enum. The count below is taken
// from Active, which must stay the last.
constexpr const char* kPropertyNames[] = {"PositionX", "PositionY", "PositionZ", "RotationX", "RotationY",
                                          "RotationZ", "ScaleX",    "ScaleY",    "ScaleZ",    "Active"};
constexpr int kPropertyCount = int(ClipProperty::Active) + 1;
}  // namespace

const char* ClipPropertyName(ClipProperty property) {
  const int i = int(property);
  return i >= 0 && i < kPropertyCount ? kPropertyNames[i] : "PositionX";
}

bool ParseClipProperty(std::string_view name, ClipProperty& out) {
  for (int i = 0; i < kPropertyCount; ++i)
    if (name == kPropertyNames[i]) {
      out = ClipProperty(i);
      return true;
    }
  return false;
}

float AnimationClip::Length() const {
  // An authored length wins even when keys run past it.
  if (length > 0) return length;
  float end = 0;
  for (const auto& c : curves) end = std::max(end, c.curve.endTime());
  if (tracks)
    for (const auto& t : *tracks) end = std::max(end, t.endTime());
  return end;
}

Vec4 ClipTrack::Sample(float time) const {
  if (times.empty() || values.size() < times.size()) return Vec4(0);
  if (time <= times.front()) return values.front();
  if (time >= times.back()) return values[times.size() - 1];
  // The time lies strictly between the first and last key here, so hi and lo are both valid. With
  // times {0, 1, 2} and time 1, hi is 2 and lo is 1, which gives the key at 1 exactly.
  const std::size_t hi = std::size_t(std::upper_bound(times.begin(), times.end(), time) - times.begin());
  const std::size_t lo = hi - 1;
  if (step) return values[lo];
  const float span = times[hi] - times[lo];
  const float w = span > 0 ? (time - times[lo]) / span : 0.0f;
  const Vec4& a = values[lo];
  const Vec4& b = values[hi];
  if (target != TrackTarget::Rotation) return a + (b - a) * w;
  // Quat is built with w first, while the keys store it last.
  Quat q = glm::slerp(Quat(a.w, a.x, a.y, a.z), Quat(b.w, b.x, b.y, b.z), w);
  return Vec4(q.x, q.y, q.z, q.w);
}

}  // namespace engine
