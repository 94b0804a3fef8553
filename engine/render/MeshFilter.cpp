/*
 * Turns the authored shape into the mesh the object shows. A primitive wins over vertex data, and
 * vertex data goes to Mesh::FromData once its signed indices are checked. SetPrimitive and waking
 * both lead to Rebuild, while SetMesh stores a finished mesh directly.
 */
#include "engine/render/MeshFilter.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderSystem.h"

namespace engine {
namespace {

std::string PathOf(const GameObject* o) {
  std::string path = o->name();
  for (const Transform* t = o->transform()->parent(); t; t = t->parent()) path = t->gameObject()->name() + "/" + path;
  return path;
}

}  // namespace

void MeshFilter::SetPrimitive(PrimitiveType type) {
  primitive = type;
  vertices.clear();
  triangles.clear();
  normals.clear();
  uvs.clear();
  Rebuild();
}

void MeshFilter::SetMesh(std::shared_ptr<const Mesh> mesh) {
  primitive = PrimitiveType::None;
  mesh_ = std::move(mesh);
}

void MeshFilter::Awake() {
  // A mesh given before waking stays; Rebuild would discard it.
  if (!mesh_) Rebuild();
}

void MeshFilter::Rebuild() {
  // Dropped first, so empty or faulty data leaves nothing to show instead of the previous mesh.
  mesh_.reset();
  const bool hasData = !vertices.empty() || !triangles.empty();
  if (primitive != PrimitiveType::None) {
    if (hasData)
      Log::Warning("Render", "MeshFilter on '" + PathOf(gameObject()) +
                                 "' has a primitive and mesh data; showing the " + PrimitiveName(primitive));
    RenderSystem* rs = RenderSystem::Of(engine());
    mesh_ = rs ? rs->Primitive(primitive) : CreatePrimitive(primitive);
    return;
  }
  if (!hasData) return;
  std::vector<std::uint32_t> indices;
  indices.reserve(triangles.size());
  for (std::size_t i = 0; i < triangles.size(); ++i) {
    // Cast to unsigned, -1 would become 4294967295, so negatives are caught while the message can
    // still print the authored value.
    if (triangles[i] < 0) {
      Log::Error("Mesh",
                 Str("mesh '", PathOf(gameObject()), "': index ", i, " is ", triangles[i], ", not a vertex number"));
      return;
    }
    indices.push_back(std::uint32_t(triangles[i]));
  }
  mesh_ = Mesh::FromData(PathOf(gameObject()), vertices, indices, normals.empty() ? nullptr : &normals,
                         uvs.empty() ? nullptr : &uvs);
}

}  // namespace engine
