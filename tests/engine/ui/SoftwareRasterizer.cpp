/*
 * Turns submitted draw lists into pixels on the CPU and reads pixels back for checks.
 * RasterizeScreen orders the lists, Rasterize cuts each command's indices into triangles, and
 * Triangle finds the covered pixel centres, mixes the vertex colours, multiplies by the sampled
 * texture and blends over what the target already holds. Because blending reads the target, draw
 * order decides the picture, and the background has to be filled first.
 */
#include "SoftwareRasterizer.h"

#include <algorithm>
#include <cmath>

namespace engine::testing {

namespace {

Color Sample(const Image& tex, Vec2 uv) {
  // Bilinear, clamped at the edges, texel centres at half coordinates.
  float x = uv.x * float(tex.width) - 0.5f, y = uv.y * float(tex.height) - 0.5f;
  // floor, not a cast, keeps the fractions in 0 to 1 left of the first centre: u = 0 gives x =
  // -0.5, so x0 = -1 and fx = 0.5, where a cast would give -0.5. In a texture 4 wide, u = 0.5
  // gives x = 1.5 and mixes texels 1 and 2 equally.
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

// Positions in fixed point (1/256 pixel), as GPUs snap them, so the edge
// tests of two triangles sharing an edge agree exactly and leave no gaps.
struct Fixed {
  std::int64_t x, y;
};
constexpr std::int64_t kSub = 256;
Fixed Snap(Vec2 p) {
  return {std::llround(double(p.x) * kSub), std::llround(double(p.y) * kSub)};
}
// Twice the signed area of a, b, p in subpixel units, positive when they run clockwise on a y-down
// screen. It needs 64 bits: 1280 pixels is 327680 units, and the product of two such lengths
// overflows 32.
std::int64_t Edge(Fixed a, Fixed b, Fixed p) {
  return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
}

// A pixel exactly on an edge belongs to the triangle only for "top" and
// "left" edges (winding with y down, positive area).
bool TopLeft(Fixed a, Fixed b) {
  return (a.y == b.y && b.x < a.x) || b.y < a.y;
}

void Triangle(const Vertex2D& v0, const Vertex2D& v1in, const Vertex2D& v2in, const Image* tex, const Rect2D* clip,
              Image& target) {
  Vertex2D v1 = v1in, v2 = v2in;
  Fixed f0 = Snap(v0.position), f1 = Snap(v1.position), f2 = Snap(v2.position);
  std::int64_t area = Edge(f0, f1, f2);
  if (area == 0) return;
  // Swapping two corners flips the sign, so both windings are drawn. Vertices and snapped
  // positions must swap together, or colours would land on the wrong corners.
  if (area < 0) {
    std::swap(v1, v2);
    std::swap(f1, f2);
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
  const bool tl0 = TopLeft(f1, f2), tl1 = TopLeft(f2, f0), tl2 = TopLeft(f0, f1);
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      Vec2 centre(float(x) + 0.5f, float(y) + 0.5f);
      if (clip && !clip->Contains(centre)) continue;
      Fixed p{std::int64_t(x) * kSub + kSub / 2, std::int64_t(y) * kSub + kSub / 2};
      std::int64_t e0 = Edge(f1, f2, p), e1 = Edge(f2, f0, p), e2 = Edge(f0, f1, p);
      if (e0 < 0 || e1 < 0 || e2 < 0) continue;
      // Two triangles sharing an edge walk it in opposite directions, and TopLeft accepts just one
      // of them, so a centre on the edge is blended once, not twice.
      if ((e0 == 0 && !tl0) || (e1 == 0 && !tl1) || (e2 == 0 && !tl2)) continue;
      // Each edge value belongs to the corner opposite it, and the three sum to the area, so the
      // weights add up to 1.
      float w0 = float(double(e0) / double(area)), w1 = float(double(e1) / double(area)),
            w2 = float(double(e2) / double(area));
      Color c{v0.color.r * w0 + v1.color.r * w1 + v2.color.r * w2, v0.color.g * w0 + v1.color.g * w1 + v2.color.g * w2,
              v0.color.b * w0 + v1.color.b * w1 + v2.color.b * w2, v0.color.a * w0 + v1.color.a * w1 + v2.color.a * w2};
      if (tex && tex->width > 0) {
        Vec2 uv = v0.uv * w0 + v1.uv * w1 + v2.uv * w2;
        Color t = Sample(*tex, uv);
        c = {c.r * t.r, c.g * t.g, c.b * t.b, c.a * t.a};
      }
      std::uint8_t* d = target.at(x, y);
      float a = std::clamp(c.a, 0.0f, 1.0f);
      // The source is not premultiplied: white at alpha 0.5 over a byte of 51 gives 0.5 + 0.1 =
      // 0.6, stored as 153.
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
    // An incomplete triangle at the end is dropped: 7 indices draw two. Adding to i instead of
    // subtracting from the unsigned count keeps counts of 0 and 1 from wrapping.
    for (std::uint32_t i = 0; i + 2 < cmd.indexCount; i += 3) {
      const std::uint32_t* idx = list.indices.data() + cmd.firstIndex + i;
      Triangle(list.vertices[idx[0]], list.vertices[idx[1]], list.vertices[idx[2]], tex,
               cmd.clipped ? &cmd.clip : nullptr, target);
    }
  }
}

void RasterizeScreen(const Screen& screen, Image& target) {
  std::vector<const DrawList2D*> lists = screen.submitted();
  // Stable, so lists of equal sortOrder keep the order submitted() gave them.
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
  // Truncated and half-open: x = 10 with width 5 covers columns 10 to 14. Clamping to the image
  // keeps PixelAt within bounds.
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
