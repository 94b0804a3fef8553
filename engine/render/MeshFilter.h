#pragma once
// The mesh an object shows: a greybox primitive or a mesh from data.

#include <memory>

#include "engine/core/Component.h"
#include "engine/render/Mesh.h"
#include "engine/render/Primitives.h"

namespace engine {

class MeshFilter final : public Component {
 public:
  const char* typeName() const override { return "MeshFilter"; }

  // A primitive shares one mesh per engine with every other object of that shape.
  void SetPrimitive(PrimitiveType type);
  void SetMesh(std::shared_ptr<const Mesh> mesh);
  PrimitiveType primitive() const { return primitive_; }
  // The mesh drawn; null when there is none.
  const std::shared_ptr<const Mesh>& mesh() const { return mesh_; }

 private:
  PrimitiveType primitive_ = PrimitiveType::None;
  std::shared_ptr<const Mesh> mesh_;
};

}  // namespace engine
