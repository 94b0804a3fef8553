#pragma once
// The geometry one graphic hands to its canvas: convex polygons (drawn as
// fans from their first vertex) in the graphic's local space, where its
// rectangle spans (0,0) to its size, y down. Effects (shadow, outline) edit
// it before the canvas maps it to the screen.

#include <cstdint>
#include <vector>

#include "engine/core/DrawList2D.h"

namespace engine::ui {

struct UIMesh {
  struct Polygon {
    std::uint32_t first = 0;
    std::uint32_t count = 0;
  };
  std::vector<Vertex2D> vertices;
  std::vector<Polygon> polygons;

  void Clear() {
    vertices.clear();
    polygons.clear();
  }
  void AddPolygon(const Vertex2D* verts, int count) {
    if (count < 3) return;
    polygons.push_back({std::uint32_t(vertices.size()), std::uint32_t(count)});
    vertices.insert(vertices.end(), verts, verts + count);
  }
  void AddQuad(Vec2 p0, Vec2 p1, Vec2 uv0, Vec2 uv1, const Color& color) {
    if (p1.x <= p0.x || p1.y <= p0.y) return;
    Vertex2D v[4] = {{{p0.x, p0.y}, {uv0.x, uv0.y}, color},
                     {{p1.x, p0.y}, {uv1.x, uv0.y}, color},
                     {{p1.x, p1.y}, {uv1.x, uv1.y}, color},
                     {{p0.x, p1.y}, {uv0.x, uv1.y}, color}};
    AddPolygon(v, 4);
  }
};

}  // namespace engine::ui
