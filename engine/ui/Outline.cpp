/*
 * Draws an outline from four diagonally shifted copies placed beneath the original mesh.
 */
#include "engine/ui/Outline.h"

namespace engine::ui {

void Outline::ModifyMesh(UIMesh& mesh) {
  // Counts taken before appending keep later copies from duplicating earlier ones.
  const std::size_t nv = mesh.vertices.size(), np = mesh.polygons.size();
  if (np == 0) return;
  const Vec2 d = effectDistance;
  for (Vec2 offset : {Vec2(d.x, d.y), Vec2(-d.x, d.y), Vec2(d.x, -d.y), Vec2(-d.x, -d.y)})
    AddCopy(mesh, nv, np, offset);
  PutCopiesBelow(mesh, np);
}

}  // namespace engine::ui
