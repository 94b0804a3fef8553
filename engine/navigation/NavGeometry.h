#pragma once
// The triangle soup a navigation mesh is built from, and the interface of
// whatever hands scene geometry to it (level geometry components now, the
// static colliders later).
//
// Winding: a triangle is walkable on the side its normal points to, the
// normal being cross(b - a, c - a). AddBox gets this right by itself.

#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class NavInputGeometry {
 public:
  // A box known to be solid. Voxelising keeps only surfaces, which would
  // leave a walkable pocket on the floor inside every crate and thick wall.
  struct Solid {
    Mat4 toLocal;  // world to the box's local space
    Vec3 center;
    Vec3 halfExtents;
    Vec3 boundsMin, boundsMax;  // world
    // The world heights where the vertical line through (x, z) is inside.
    bool ColumnAt(float x, float z, float& yMin, float& yMax) const;
  };

  void AddTriangle(const Vec3& a, const Vec3& b, const Vec3& c);
  // A solid box of `size` around the local point `center`, placed by `toWorld`.
  void AddBox(const Mat4& toWorld, const Vec3& center, const Vec3& size);
  // Indexed triangles in the local space of `toWorld`. Bad data (indices out
  // of range, a count that is not a multiple of three, non-finite values)
  // adds nothing, returns false and says what was wrong in `error`.
  bool AddMesh(const Mat4& toWorld, const std::vector<Vec3>& vertices, const std::vector<int>& indices,
               std::string& error);
  void Clear();

  bool empty() const { return tris_.empty(); }
  int vertexCount() const { return int(verts_.size() / 3); }
  int triangleCount() const { return int(tris_.size() / 3); }
  const std::vector<float>& vertices() const { return verts_; }  // x, y, z per vertex
  const std::vector<int>& triangles() const { return tris_; }    // three indices per triangle
  const std::vector<Solid>& solids() const { return solids_; }
  Vec3 boundsMin() const { return bmin_; }
  Vec3 boundsMax() const { return bmax_; }

 private:
  int AddVertex(const Vec3& v);

  std::vector<float> verts_;
  std::vector<int> tris_;
  std::vector<Solid> solids_;
  Vec3 bmin_{0};
  Vec3 bmax_{0};
};

// Something that contributes static walkable or blocking geometry.
class NavGeometryProvider {
 public:
  virtual ~NavGeometryProvider() = default;
  // Appends world-space triangles. Bad data is logged by the provider, named.
  virtual void AppendNavGeometry(NavInputGeometry& out) const = 0;
};

}  // namespace engine
