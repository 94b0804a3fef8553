/*
 * Draws a recoloured, shifted duplicate of a mesh beneath the mesh itself: the copy is appended,
 * then only the polygon list is reordered, so vertex indices stay valid.
 */
#include "engine/ui/Shadow.h"

#include <algorithm>

namespace engine::ui {

void Shadow::AddCopy(UIMesh& mesh, std::size_t originalVertices, std::size_t originalPolygons, Vec2 offset) const {
  const auto base = std::uint32_t(mesh.vertices.size());
  for (std::size_t i = 0; i < originalVertices; ++i) {
    // Copied by value, since push_back may reallocate the vector being read.
    Vertex2D v = mesh.vertices[i];
    v.position += offset;
    float a = useGraphicAlpha ? v.color.a : 1.0f;
    v.color = {effectColor.r, effectColor.g, effectColor.b, effectColor.a * a};
    mesh.vertices.push_back(v);
  }
  for (std::size_t p = 0; p < originalPolygons; ++p) {
    UIMesh::Polygon poly = mesh.polygons[p];
    // With 4 original vertices, a polygon starting at 0 has its copy start at 4.
    poly.first += base;
    mesh.polygons.push_back(poly);
  }
}

void Shadow::PutCopiesBelow(UIMesh& mesh, std::size_t originalPolygons) {
  std::rotate(mesh.polygons.begin(), mesh.polygons.begin() + std::ptrdiff_t(originalPolygons), mesh.polygons.end());
}

void Shadow::ModifyMesh(UIMesh& mesh) {
  const std::size_t nv = mesh.vertices.size(), np = mesh.polygons.size();
  if (np == 0) return;
  AddCopy(mesh, nv, np, effectDistance);
  PutCopiesBelow(mesh, np);
}

}  // namespace engine::ui
