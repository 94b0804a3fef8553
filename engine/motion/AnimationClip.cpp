#include "engine/motion/AnimationClip.h"

#include <algorithm>

namespace engine {

namespace {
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
  if (length > 0) return length;
  float end = 0;
  for (const auto& c : curves) end = std::max(end, c.curve.endTime());
  return end;
}

}  // namespace engine
