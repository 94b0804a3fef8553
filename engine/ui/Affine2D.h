#pragma once
// A 2D affine map (scale, rotation, translation) between UI spaces:
// p' = (a*x + c*y + tx, b*x + d*y + ty).

#include <cmath>

#include "engine/core/DrawList2D.h"
#include "engine/core/Math.h"

namespace engine::ui {

struct Affine2D {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  static Affine2D Translation(Vec2 t) { return {1, 0, 0, 1, t.x, t.y}; }
  static Affine2D Scale(Vec2 s) { return {s.x, 0, 0, s.y, 0, 0}; }
  // Degrees, clockwise on screen (y points down).
  static Affine2D Rotation(float degrees) {
    float r = degrees * kDeg2Rad, cs = std::cos(r), sn = std::sin(r);
    return {cs, sn, -sn, cs, 0, 0};
  }

  Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  Vec2 ApplyVector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
  // (this * o)(p) = this(o(p))
  Affine2D operator*(const Affine2D& o) const {
    return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
            b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
  }
  float Determinant() const { return a * d - b * c; }
  // The inverse; a collapsed map (zero scale) inverts to one that sends
  // everything far away, so nothing is hit through it.
  Affine2D Inverse() const {
    float det = Determinant();
    if (std::fabs(det) < 1e-12f) return {0, 0, 0, 0, 1e30f, 1e30f};
    float id = 1.0f / det;
    Affine2D r{d * id, -b * id, -c * id, a * id, 0, 0};
    r.tx = -(r.a * tx + r.c * ty);
    r.ty = -(r.b * tx + r.d * ty);
    return r;
  }
  bool IsAxisAligned() const { return std::fabs(b) < 1e-6f && std::fabs(c) < 1e-6f; }
};

// The screen-space bounding box of a local rectangle (0,0)-(size).
inline Rect2D BoundsOf(const Affine2D& m, Vec2 size) {
  Vec2 p[4] = {m.Apply({0, 0}), m.Apply({size.x, 0}), m.Apply({size.x, size.y}), m.Apply({0, size.y})};
  float x0 = p[0].x, y0 = p[0].y, x1 = p[0].x, y1 = p[0].y;
  for (const Vec2& q : p) {
    x0 = std::min(x0, q.x), y0 = std::min(y0, q.y);
    x1 = std::max(x1, q.x), y1 = std::max(y1, q.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

inline Rect2D Intersect(const Rect2D& r, const Rect2D& s) {
  float x0 = std::max(r.x, s.x), y0 = std::max(r.y, s.y);
  float x1 = std::min(r.x + r.width, s.x + s.width), y1 = std::min(r.y + r.height, s.y + s.height);
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

}  // namespace engine::ui
