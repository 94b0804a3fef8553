#pragma once
// Screen-space drawing handed from the UI to the renderer: textured,
// coloured triangles in pixels (origin top left, y down) of the current
// screen size, drawn after the 3D scene, lists in ascending sort order and
// commands in the order they were added. The UI fills lists in LateUpdate;
// the renderer draws what was submitted, then the submissions are cleared
// at the end of the frame.

#include <cstdint>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Image.h"
#include "engine/core/Math.h"

namespace engine {

struct Vertex2D {
  Vec2 position;
  Vec2 uv;
  Color color;
};

struct Rect2D {
  float x = 0, y = 0, width = 0, height = 0;
  bool Contains(Vec2 p) const { return p.x >= x && p.y >= y && p.x < x + width && p.y < y + height; }
};

struct DrawCommand2D {
  std::shared_ptr<const Image> texture;  // null: plain colour
  std::uint32_t firstIndex = 0;
  std::uint32_t indexCount = 0;
  bool clipped = false;
  Rect2D clip;  // pixels, only when clipped
  // Glyph atlases hold coverage in alpha with white colour; no special case needed.
};

class DrawList2D {
 public:
  int sortOrder = 0;
  std::vector<Vertex2D> vertices;
  std::vector<std::uint32_t> indices;
  std::vector<DrawCommand2D> commands;

  void Clear() {
    vertices.clear();
    indices.clear();
    commands.clear();
  }
  // A quad with corners p0 (top left) .. p1 (bottom right) and texture
  // coordinates uv0 .. uv1. Merges with the previous command when it can.
  void AddQuad(Vec2 p0, Vec2 p1, Vec2 uv0, Vec2 uv1, const Color& color,
               const std::shared_ptr<const Image>& texture = nullptr, const Rect2D* clip = nullptr) {
    Vertex2D v[4] = {{{p0.x, p0.y}, {uv0.x, uv0.y}, color},
                     {{p1.x, p0.y}, {uv1.x, uv0.y}, color},
                     {{p1.x, p1.y}, {uv1.x, uv1.y}, color},
                     {{p0.x, p1.y}, {uv0.x, uv1.y}, color}};
    AddPolygon(v, 4, texture, clip);
  }
  // A convex polygon as a triangle fan (radial fills, rounded shapes).
  void AddPolygon(const Vertex2D* verts, int count, const std::shared_ptr<const Image>& texture = nullptr,
                  const Rect2D* clip = nullptr) {
    if (count < 3) return;
    BeginCommand(texture, clip);
    auto base = std::uint32_t(vertices.size());
    vertices.insert(vertices.end(), verts, verts + count);
    for (int i = 1; i + 1 < count; ++i) {
      indices.push_back(base);
      indices.push_back(base + std::uint32_t(i));
      indices.push_back(base + std::uint32_t(i) + 1);
    }
    commands.back().indexCount += std::uint32_t(3 * (count - 2));
  }

 private:
  void BeginCommand(const std::shared_ptr<const Image>& texture, const Rect2D* clip) {
    if (!commands.empty()) {
      const DrawCommand2D& last = commands.back();
      bool sameClip = last.clipped == (clip != nullptr) &&
                      (!clip || (last.clip.x == clip->x && last.clip.y == clip->y && last.clip.width == clip->width &&
                                 last.clip.height == clip->height));
      if (last.texture == texture && sameClip) return;
    }
    DrawCommand2D c;
    c.texture = texture;
    c.firstIndex = std::uint32_t(indices.size());
    if (clip) {
      c.clipped = true;
      c.clip = *clip;
    }
    commands.push_back(std::move(c));
  }
};

}  // namespace engine
