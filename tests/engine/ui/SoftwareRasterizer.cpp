#include "SoftwareRasterizer.h"

#include <algorithm>
#include <cmath>

namespace engine::testing {

namespace {

Color Sample(const Image& tex, Vec2 uv) {
  // Bilinear, clamped at the edges, texel centres at half coordinates.
  float x = uv.x * float(tex.width) - 0.5f, y = uv.y * float(tex.height) - 0.5f;
  int x0 = int(std::floor(x)), y0 = int(std::floor(y));
  float fx = x - float(x0), fy = y - float(y0);
  auto texel = [&](int tx, int ty) {
    tx = std::clamp(tx, 0, tex.width - 1);
    ty = std::clamp(ty, 0, tex.height - 1);
    const std::uint8_t* p = tex.at(tx, ty);
    return Vec4(p[0], p[1], p[2], p[3]) / 255.0f;
  };
  Vec4 top = texel(x0, y0) * (1 - fx) + texel(x0 + 1, y0) * fx;
  Vec4 bottom = texel(x0, y0 + 1) * (1 - fx) + texel(x0 + 1, y0 + 1) * fx;
  Vec4 c = top * (1 - fy) + bottom * fy;
  return {c.x, c.y, c.z, c.w};
}

float Edge(Vec2 a, Vec2 b, Vec2 p) {
  return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
}

// Shared edges are drawn once: a pixel exactly on an edge belongs to the
// triangle only for "top" and "left" edges.
bool TopLeft(Vec2 a, Vec2 b) {
  return (a.y == b.y && b.x < a.x) || b.y < a.y;
}

void Triangle(const Vertex2D& v0, const Vertex2D& v1in, const Vertex2D& v2in, const Image* tex, const Rect2D* clip,
              Image& target) {
  Vertex2D v1 = v1in, v2 = v2in;
  float area = Edge(v0.position, v1.position, v2.position);
  if (std::fabs(area) < 1e-8f) return;
  if (area < 0) {
    std::swap(v1, v2);
    area = -area;
  }
  float minX = std::min({v0.position.x, v1.position.x, v2.position.x});
  float maxX = std::max({v0.position.x, v1.position.x, v2.position.x});
  float minY = std::min({v0.position.y, v1.position.y, v2.position.y});
  float maxY = std::max({v0.position.y, v1.position.y, v2.position.y});
  if (clip) {
    minX = std::max(minX, clip->x), minY = std::max(minY, clip->y);
    maxX = std::min(maxX, clip->x + clip->width), maxY = std::min(maxY, clip->y + clip->height);
  }
  int x0 = std::max(0, int(std::floor(minX))), x1 = std::min(target.width - 1, int(std::ceil(maxX)));
  int y0 = std::max(0, int(std::floor(minY))), y1 = std::min(target.height - 1, int(std::ceil(maxY)));
  const bool tl0 = TopLeft(v1.position, v2.position), tl1 = TopLeft(v2.position, v0.position),
             tl2 = TopLeft(v0.position, v1.position);
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      Vec2 p(float(x) + 0.5f, float(y) + 0.5f);
      if (clip && !clip->Contains(p)) continue;
      float w0 = Edge(v1.position, v2.position, p), w1 = Edge(v2.position, v0.position, p),
            w2 = Edge(v0.position, v1.position, p);
      if (w0 < 0 || w1 < 0 || w2 < 0) continue;
      if ((w0 == 0 && !tl0) || (w1 == 0 && !tl1) || (w2 == 0 && !tl2)) continue;
      w0 /= area, w1 /= area, w2 /= area;
      Color c{v0.color.r * w0 + v1.color.r * w1 + v2.color.r * w2, v0.color.g * w0 + v1.color.g * w1 + v2.color.g * w2,
              v0.color.b * w0 + v1.color.b * w1 + v2.color.b * w2, v0.color.a * w0 + v1.color.a * w1 + v2.color.a * w2};
      if (tex && tex->width > 0) {
        Vec2 uv = v0.uv * w0 + v1.uv * w1 + v2.uv * w2;
        Color t = Sample(*tex, uv);
        c = {c.r * t.r, c.g * t.g, c.b * t.b, c.a * t.a};
      }
      std::uint8_t* d = target.at(x, y);
      float a = std::clamp(c.a, 0.0f, 1.0f);
      auto blend = [a](std::uint8_t dst, float src) {
        return std::uint8_t(std::lround(std::clamp(src * a + float(dst) / 255.0f * (1 - a), 0.0f, 1.0f) * 255.0f));
      };
      d[0] = blend(d[0], c.r);
      d[1] = blend(d[1], c.g);
      d[2] = blend(d[2], c.b);
      d[3] = std::uint8_t(std::lround(std::clamp(a + float(d[3]) / 255.0f * (1 - a), 0.0f, 1.0f) * 255.0f));
    }
}

}  // namespace

void Fill(Image& target, const Color& color) {
  for (int y = 0; y < target.height; ++y)
    for (int x = 0; x < target.width; ++x) {
      std::uint8_t* p = target.at(x, y);
      p[0] = std::uint8_t(std::lround(color.r * 255)), p[1] = std::uint8_t(std::lround(color.g * 255));
      p[2] = std::uint8_t(std::lround(color.b * 255)), p[3] = std::uint8_t(std::lround(color.a * 255));
    }
}

void Rasterize(const DrawList2D& list, Image& target) {
  for (const DrawCommand2D& cmd : list.commands) {
    const Image* tex = cmd.texture.get();
    for (std::uint32_t i = 0; i + 2 < cmd.indexCount; i += 3) {
      const std::uint32_t* idx = list.indices.data() + cmd.firstIndex + i;
      Triangle(list.vertices[idx[0]], list.vertices[idx[1]], list.vertices[idx[2]], tex,
               cmd.clipped ? &cmd.clip : nullptr, target);
    }
  }
}

void RasterizeScreen(const Screen& screen, Image& target) {
  std::vector<const DrawList2D*> lists = screen.submitted();
  std::stable_sort(lists.begin(), lists.end(),
                   [](const DrawList2D* a, const DrawList2D* b) { return a->sortOrder < b->sortOrder; });
  for (const DrawList2D* l : lists) Rasterize(*l, target);
}

Color PixelAt(const Image& image, int x, int y) {
  const std::uint8_t* p = image.at(x, y);
  return Color::FromBytes(p[0], p[1], p[2], p[3]);
}

int CountPixels(const Image& image, const Rect2D& area, const Color& color, float tolerance) {
  int n = 0;
  for (int y = std::max(0, int(area.y)); y < std::min(image.height, int(area.y + area.height)); ++y)
    for (int x = std::max(0, int(area.x)); x < std::min(image.width, int(area.x + area.width)); ++x) {
      Color c = PixelAt(image, x, y);
      if (std::fabs(c.r - color.r) <= tolerance && std::fabs(c.g - color.g) <= tolerance &&
          std::fabs(c.b - color.b) <= tolerance)
        ++n;
    }
  return n;
}

}  // namespace engine::testing
