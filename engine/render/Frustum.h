#pragma once
// View volumes as six planes, for culling by bounding box or sphere.

#include <array>
#include <cmath>

#include "engine/core/Math.h"
#include "engine/render/Mesh.h"

namespace engine {

// Six planes (a, b, c, d), inside where dot(abc, p) + d >= 0.
using Frustum = std::array<Vec4, 6>;

inline Frustum FrustumOf(const Mat4& m) {
  Frustum f;
  for (int i = 0; i < 3; ++i) {
    Vec4 rowI(m[0][i], m[1][i], m[2][i], m[3][i]);
    Vec4 rowW(m[0][3], m[1][3], m[2][3], m[3][3]);
    f[std::size_t(i * 2)] = rowW + rowI;
    f[std::size_t(i * 2 + 1)] = rowW - rowI;
  }
  return f;
}

inline bool Intersects(const Frustum& f, const Bounds& b) {
  for (const Vec4& p : f) {
    Vec3 n(p);
    float r = std::abs(n.x) * b.extents.x + std::abs(n.y) * b.extents.y + std::abs(n.z) * b.extents.z;
    if (glm::dot(n, b.center) + p.w < -r) return false;
  }
  return true;
}

inline bool SphereInside(const Frustum& f, const Vec3& c, float radius) {
  for (const Vec4& p : f)
    if (glm::dot(Vec3(p), c) + p.w < -radius * glm::length(Vec3(p))) return false;
  return true;
}

}  // namespace engine
