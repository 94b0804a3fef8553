#pragma once
// The mesh an object shows: a greybox primitive or an indexed mesh from data.
//
// Scene files author either `primitive`, or `vertices` and `triangles`
// (three vertex indices a triangle, clockwise seen from outside) with
// optional `normals` and `uvs` (one per vertex; without normals the mesh is
// shaded flat). The mesh is made when the component wakes; code that
// changes those fields later calls Rebuild().

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Mesh.h"
#include "engine/render/Primitives.h"

namespace engine {

class MeshFilter final : public Component {
 public:
  const char* typeName() const override { return "MeshFilter"; }

  PrimitiveType primitive = PrimitiveType::None;
  std::vector<Vec3> vertices;
  std::vector<int> triangles;
  std::vector<Vec3> normals;
  std::vector<Vec2> uvs;

  // A primitive shares one mesh per engine with every other object of that shape.
  void SetPrimitive(PrimitiveType type);
  void SetMesh(std::shared_ptr<const Mesh> mesh);
  // Makes the mesh from the authored fields; a fault in the data is logged
  // naming the object, and the object then shows nothing.
  void Rebuild();
  // The mesh drawn; null when there is none.
  const std::shared_ptr<const Mesh>& mesh() const { return mesh_; }

  void Awake() override;

 private:
  std::shared_ptr<const Mesh> mesh_;
};

}  // namespace engine
