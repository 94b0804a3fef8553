#pragma once
// Debug line drawing: physics shapes, navigation meshes, rays. Lines are
// given every frame (they are gone after the frame is drawn) and drawn over
// the scene. `enabled` is the debug view (a key toggles it): while it is off,
// AddLine costs nothing; AddLinesAlways is for views switched on by their
// own flag (a navigation surface's showDebug).

#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Math.h"

namespace engine {

struct DebugSegment {
  Vec3 a{0}, b{0};
  Color c = Color::White();
};

class DebugLines {
 public:
  // The running engine's line list, or null when it has no renderer.
  static DebugLines* Get();

  bool enabled = false;

  void AddLine(const Vec3& a, const Vec3& b, const Color& c) {
    if (enabled) lines_.push_back({a, b, c});
  }
  // Any list of records with members a, b and c (the form physics and
  // navigation give their lines in).
  template <typename Range>
  void AddLines(const Range& lines) {
    if (!enabled) return;
    for (const auto& l : lines) lines_.push_back({l.a, l.b, l.c});
  }
  template <typename Range>
  void AddLinesAlways(const Range& lines) {
    for (const auto& l : lines) lines_.push_back({l.a, l.b, l.c});
  }
  void AddRay(const Vec3& origin, const Vec3& direction, const Color& c) { AddLine(origin, origin + direction, c); }
  void AddBox(const Vec3& center, const Vec3& halfSize, const Color& c);

  const std::vector<DebugSegment>& lines() const { return lines_; }
  void Clear() { lines_.clear(); }

 private:
  std::vector<DebugSegment> lines_;
};

}  // namespace engine
