/*
 * Collects world-space triangles and solid boxes as input for building a navigation mesh. Boxes
 * and indexed meshes are transformed and both end in AddTriangle, which drops non-finite triangles
 * and grows the bounds through AddVertex. A box is also kept as a solid, so that ColumnAt can
 * later tell which heights of a vertical line lie inside it.
 */
#include "engine/navigation/NavGeometry.h"

#include <array>
#include <cmath>

namespace engine {

namespace {
bool Finite(const Vec3& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
Vec3 Apply(const Mat4& m, const Vec3& p) {
  return Vec3(m * Vec4(p, 1.0f));
}
}  // namespace

// The first vertex sets the bounds outright; growing them from their zero default would pull the
// origin in. Vertices are not merged, so triangle n uses indices 3n to 3n + 2.
int NavInputGeometry::AddVertex(const Vec3& v) {
  if (verts_.empty()) {
    bmin_ = bmax_ = v;
  } else {
    bmin_ = glm::min(bmin_, v);
    bmax_ = glm::max(bmax_, v);
  }
  verts_.insert(verts_.end(), {v.x, v.y, v.z});
  return int(verts_.size() / 3) - 1;
}

// All three corners are tested before the first is added, so a rejected triangle leaves no stray
// vertices and no NaN in the bounds.
void NavInputGeometry::AddTriangle(const Vec3& a, const Vec3& b, const Vec3& c) {
  if (!Finite(a) || !Finite(b) || !Finite(c)) return;
  int ia = AddVertex(a), ib = AddVertex(b), ic = AddVertex(c);
  tris_.insert(tris_.end(), {ia, ib, ic});
}

void NavInputGeometry::AddBox(const Mat4& toWorld, const Vec3& center, const Vec3& size) {
  const Vec3 h = glm::abs(size) * 0.5f;
  std::array<Vec3, 8> c;
  // Bits 0, 1 and 2 of the index pick the positive side in x, y and z: corner 5 is (+x, -y, +z).
  for (int i = 0; i < 8; ++i)
    c[i] = Apply(toWorld, center + Vec3(i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z));
  const Vec3 mid = Apply(toWorld, center);
  Solid solid{glm::inverse(toWorld), center, h, c[0], c[0]};
  for (const Vec3& p : c) {
    solid.boundsMin = glm::min(solid.boundsMin, p);
    solid.boundsMax = glm::max(solid.boundsMax, p);
  }
  // A transform that flattens the box has no finite inverse. Such a box is not kept as a solid,
  // but its faces still go in as triangles.
  if (std::isfinite(solid.toLocal[0][0]) && Finite(mid)) solids_.push_back(solid);
  // Corner indices of each face; the winding is fixed below so that every
  // normal points away from the box's centre, whatever the transform does.
  static constexpr int kFaces[6][4] = {{0, 1, 3, 2}, {4, 6, 7, 5}, {0, 4, 5, 1},
                                       {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 5, 7, 3}};
  for (const auto& f : kFaces) {
    Vec3 a = c[f[0]], b = c[f[1]], cc = c[f[2]], d = c[f[3]];
    Vec3 n = glm::cross(b - a, cc - a);
    Vec3 out = (a + cc) * 0.5f - mid;
    // Swapping b and d reverses the winding. On an untransformed unit cube the face {4, 6, 7, 5}
    // gives n = (0, 0, -1) against out = (0, 0, 0.5), so it becomes 4, 5, 7, 6.
    if (glm::dot(n, out) < 0) std::swap(b, d);
    AddTriangle(a, b, cc);
    AddTriangle(a, cc, d);
  }
}

// Every check runs before the first triangle is added, so a failure leaves the geometry as it was.
bool NavInputGeometry::AddMesh(const Mat4& toWorld, const std::vector<Vec3>& vertices, const std::vector<int>& indices,
                               std::string& error) {
  if (indices.size() % 3 != 0) {
    error = "the index count " + std::to_string(indices.size()) + " is not a multiple of 3";
    return false;
  }
  for (std::size_t i = 0; i < vertices.size(); ++i)
    if (!Finite(vertices[i])) {
      error = "vertex " + std::to_string(i) + " is not a finite number";
      return false;
    }
  for (std::size_t i = 0; i < indices.size(); ++i)
    if (indices[i] < 0 || std::size_t(indices[i]) >= vertices.size()) {
      error = "index " + std::to_string(i) + " is " + std::to_string(indices[i]) + ", outside the " +
              std::to_string(vertices.size()) + " vertices";
      return false;
    }
  for (std::size_t i = 0; i < indices.size(); i += 3)
    AddTriangle(Apply(toWorld, vertices[indices[i]]), Apply(toWorld, vertices[indices[i + 1]]),
                Apply(toWorld, vertices[indices[i + 2]]));
  return true;
}

bool NavInputGeometry::Solid::ColumnAt(float x, float z, float& yMin, float& yMax) const {
  // Slabs along the box's axes, for the line (x, t, z) in local space.
  const Vec3 o = Apply(toLocal, {x, 0, z}) - center;
  // The direction is one world unit up, unnormalised in local space, so t stays a world height. An
  // unrotated box of half height 1 centred at y = 2 gives 1 to 3.
  const Vec3 d = Vec3(toLocal * Vec4(0, 1, 0, 0));
  float t0 = -1e30f, t1 = 1e30f;
  for (int i = 0; i < 3; ++i) {
    // The line runs parallel to this slab: it is inside at all heights or at none, and dividing
    // would blow up.
    if (std::fabs(d[i]) < 1e-9f) {
      if (std::fabs(o[i]) > halfExtents[i]) return false;
      continue;
    }
    float a = (-halfExtents[i] - o[i]) / d[i], b = (halfExtents[i] - o[i]) / d[i];
    if (a > b) std::swap(a, b);
    t0 = std::max(t0, a);
    t1 = std::min(t1, b);
    if (t0 > t1) return false;
  }
  yMin = t0;
  yMax = t1;
  return true;
}

void NavInputGeometry::Clear() {
  verts_.clear();
  tris_.clear();
  solids_.clear();
  bmin_ = bmax_ = Vec3(0);
}

}  // namespace engine
