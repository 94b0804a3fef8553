#pragma once
// A static triangle mesh (level geometry). It collides as a surface, not a
// solid. On a moving (non-kinematic) rigid body it is refused with a warning:
// Bullet cannot simulate a concave mesh as a dynamic body.
//
// Authored in a scene file it takes its triangles from a model file
// (`model`, under the assets folder), all of them or those of one `node` and
// the nodes below it, placed as the model would be on this object.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/physics/Collider.h"

namespace engine {

class MeshCollider : public Collider {
 public:
  MeshCollider();
  ~MeshCollider() override;
  const char* typeName() const override { return "MeshCollider"; }

  // Authored: read when the collider wakes, unless SetMesh came first.
  std::string model;
  std::string node;

  void Awake() override;

  // Vertices in the object's local space; three indices per triangle. Bad
  // data (an index out of range, a count that is not a multiple of three)
  // is refused with a message naming the object, and the collider stays inert.
  bool SetMesh(std::vector<Vec3> vertices, std::vector<std::uint32_t> triangles);
  const std::vector<Vec3>& vertices() const { return vertices_; }
  const std::vector<std::uint32_t>& triangles() const { return triangles_; }

 protected:
  std::unique_ptr<btCollisionShape> CreateShape(const Vec3& scale) override;
  ShapeKey shapeKey() const override { return {float(version_), 0, 0, 0}; }
  float Volume(const Vec3& scale) const override;

 private:
  struct MeshData;
  std::vector<Vec3> vertices_;
  std::vector<std::uint32_t> triangles_;
  std::shared_ptr<MeshData> data_;  // Bullet's view of the arrays and its tree, shared by scaled copies
  int version_ = 0;
};

}  // namespace engine
