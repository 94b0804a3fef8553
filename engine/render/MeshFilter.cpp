#include "engine/render/MeshFilter.h"

#include "engine/core/Engine.h"
#include "engine/render/RenderSystem.h"

namespace engine {

void MeshFilter::SetPrimitive(PrimitiveType type) {
  primitive_ = type;
  if (type == PrimitiveType::None) {
    mesh_.reset();
    return;
  }
  RenderSystem* rs = gameObject() ? RenderSystem::Of(engine()) : nullptr;
  mesh_ = rs ? rs->Primitive(type) : CreatePrimitive(type);
}

void MeshFilter::SetMesh(std::shared_ptr<const Mesh> mesh) {
  primitive_ = PrimitiveType::None;
  mesh_ = std::move(mesh);
}

}  // namespace engine
