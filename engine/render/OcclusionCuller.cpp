/*
 * Decides what boxes in front hide, using one coverage mask and one depth for each tile of the
 * screen. For each view, Begin clears the state, AddBox projects boxes to convex outlines,
 * Rasterise fills the tiles from them, and Hidden then tests bounds against the tiles. Doubt is
 * settled towards drawing: occluders shrink by a small margin and count at their farthest corner,
 * while tested bounds grow and count at their nearest.
 */
#include "engine/render/OcclusionCuller.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Pixel centres this close to a box's edge count as outside it: the
// rasteriser snaps vertices to a fraction of a pixel.
constexpr float kEdgeMargin = 1.0f / 64.0f;

// Twice the signed area of the triangle o, a, b, positive when b lies left of the line from o to
// a: (0,0), (1,0), (0,1) gives 1.
float Cross(const Vec2& o, const Vec2& a, const Vec2& b) {
  return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Counter-clockwise (y up) convex hull.
std::vector<Vec2> Hull(std::vector<Vec2> p) {
  // In this order one pass forwards builds the lower chain and one backwards the upper. The <= 0
  // tests also drop duplicate and collinear points.
  std::sort(p.begin(), p.end(), [](const Vec2& a, const Vec2& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
  std::vector<Vec2> h(2 * p.size());
  std::size_t k = 0;
  for (const Vec2& q : p) {
    while (k >= 2 && Cross(h[k - 2], h[k - 1], q) <= 0) --k;
    h[k++] = q;
  }
  // `lower` stops the way back from popping points of the finished lower chain.
  for (std::size_t i = p.size() - 1, lower = k + 1; i-- > 0;) {
    while (k >= lower && Cross(h[k - 2], h[k - 1], p[i]) <= 0) --k;
    h[k++] = p[i];
  }
  // The way back ends on the starting point again, so that repeat is cut off.
  h.resize(k > 1 ? k - 1 : k);
  return h;
}

// Needs 0 <= lo <= hi <= 7. For 2..4 the mask is (1 << 3) - 1 = 7, shifted by 2 to 28.
std::uint64_t RowBits(int lo, int hi) {  // bits lo..hi of one 8-pixel row
  return ((std::uint64_t(1) << (hi - lo + 1)) - 1) << lo;
}

}  // namespace

void OcclusionCuller::Begin(const Mat4& viewProj, float nearPlane, int width, int height) {
  viewProj_ = viewProj;
  near_ = std::max(nearPlane, 1e-4f);
  width_ = std::max(0, width);
  height_ = std::max(0, height);
  // Rounded up so a partial tile at the edge counts: 100 pixels need (100 + 7) / 8 = 13 tiles.
  tilesX_ = (width_ + kTile - 1) / kTile;
  tilesY_ = (height_ + kTile - 1) / kTile;
  boxes_.clear();
  // Without tiles Hidden answers false, so nothing is left out before Rasterise has run.
  tiles_.clear();
}

bool OcclusionCuller::Project(const Mat4& model, Vec2 (&screen)[8], float& nearDepth, float& farDepth) const {
  nearDepth = 1e30f;
  farDepth = 0;
  for (int k = 0; k < 8; ++k) {
    // The three low bits of k pick the sign on x, y and z, which visits all eight corners of the
    // unit cube.
    const Vec4 corner(k & 1 ? 0.5f : -0.5f, k & 2 ? 0.5f : -0.5f, k & 4 ? 0.5f : -0.5f, 1);
    const Vec4 c = viewProj_ * (model * corner);
    // A corner here has no usable screen position, so the whole box is given up: AddBox skips it
    // as an occluder, and Hidden reports it as not hidden.
    if (!(c.w > near_ * 0.999f)) return false;  // at or behind the near plane (or NaN)
    screen[k] = Vec2((c.x / c.w * 0.5f + 0.5f) * float(width_), (c.y / c.w * 0.5f + 0.5f) * float(height_));
    nearDepth = std::min(nearDepth, c.w);
    farDepth = std::max(farDepth, c.w);
  }
  return true;
}

void OcclusionCuller::AddBox(const Mat4& model) {
  Vec2 screen[8];
  float nearDepth, farDepth;
  if (width_ == 0 || height_ == 0 || !Project(model, screen, nearDepth, farDepth)) return;
  Box b{Hull(std::vector<Vec2>(std::begin(screen), std::end(screen))), farDepth, 0};
  if (b.hull.size() < 3) return;
  // Sums twice the signed areas of triangles from the origin; a 10 x 10 square gives 200, halved
  // to 100, which passes the limit of 64.
  for (std::size_t i = 0; i < b.hull.size(); ++i) b.area += Cross(Vec2(0), b.hull[i], b.hull[(i + 1) % b.hull.size()]);
  b.area *= 0.5f;
  if (b.area < float(kTile * kTile)) return;  // too small to hide much
  boxes_.push_back(std::move(b));
}

bool OcclusionCuller::Span(const std::vector<Vec2>& hull, int y, int width, int& x0, int& x1) {
  const float yc = float(y) + 0.5f;
  float lo = -1e30f, hi = 1e30f;
  for (std::size_t i = 0; i < hull.size(); ++i) {
    const Vec2& a = hull[i];
    const Vec2 e = hull[(i + 1) % hull.size()] - a;
    // Inside: e.x * (yc - a.y) - e.y * (x - a.x) >= margin * |e|.
    const float m = kEdgeMargin * std::sqrt(e.x * e.x + e.y * e.y);
    const float rest = e.x * (yc - a.y) - m;
    // Dividing by a negative e.y turns the inequality round, so a downward edge bounds x from the
    // left and an upward one from the right. A level edge only accepts or rejects the whole row.
    if (e.y < 0)
      lo = std::max(lo, a.x + rest / e.y);
    else if (e.y > 0)
      hi = std::min(hi, a.x + rest / e.y);
    else if (rest < 0)
      return false;
  }
  // Pixel x has its centre at x + 0.5: lo 3.2 gives ceil(2.7) = 3, and hi 7.2 gives floor(6.7) =
  // 6.
  x0 = std::max(0, int(std::ceil(lo - 0.5f)));
  x1 = std::min(width - 1, int(std::floor(hi - 0.5f)));
  return x0 <= x1;
}

void OcclusionCuller::Rasterise() {
  tiles_.assign(std::size_t(tilesX_) * std::size_t(tilesY_), Tile{});
  if (boxes_.size() > std::size_t(kMaxOccluders)) {
    std::partial_sort(boxes_.begin(), boxes_.begin() + kMaxOccluders, boxes_.end(),
                      [](const Box& a, const Box& b) { return a.area > b.area; });
    boxes_.resize(kMaxOccluders);
  }
  // Nearest first: a tile's depth then only grows when a box adds pixels.
  std::sort(boxes_.begin(), boxes_.end(), [](const Box& a, const Box& b) { return a.farDepth < b.farDepth; });
  for (const Box& b : boxes_) {
    float minY = 1e30f, maxY = -1e30f;
    for (const Vec2& p : b.hull) minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    const int y0 = std::max(0, int(std::ceil(minY - 0.5f))), y1 = std::min(height_ - 1, int(std::floor(maxY - 0.5f)));
    for (int ty = y0 / kTile; y0 <= y1 && ty <= y1 / kTile; ++ty) {
      int sx0[kTile], sx1[kTile];
      int tx0 = tilesX_, tx1 = -1;
      for (int r = 0; r < kTile; ++r) {
        const int y = ty * kTile + r;
        // An empty span, so a skipped row has lo > hi in every tile and sets no bits.
        sx0[r] = 1, sx1[r] = 0;
        if (y < y0 || y > y1 || !Span(b.hull, y, width_, sx0[r], sx1[r])) continue;
        tx0 = std::min(tx0, sx0[r] / kTile);
        tx1 = std::max(tx1, sx1[r] / kTile);
      }
      for (int tx = tx0; tx <= tx1; ++tx) {
        Tile& t = tiles_[std::size_t(ty * tilesX_ + tx)];
        std::uint64_t bits = 0;
        for (int r = 0; r < kTile; ++r) {
          const int lo = std::max(sx0[r], tx * kTile), hi = std::min(sx1[r], tx * kTile + kTile - 1);
          if (lo <= hi) bits |= RowBits(lo - tx * kTile, hi - tx * kTile) << (r * kTile);
        }
        // A box that adds no pixels must not raise the depth: a tile filled at depth 5 stays at 5
        // when a box at 9 lies behind it.
        if (bits & ~t.covered) {
          t.covered |= bits;
          t.depth = std::max(t.depth, b.farDepth);
        }
      }
    }
  }
}

bool OcclusionCuller::Hidden(const Bounds& bounds) const {
  if (tiles_.empty()) return false;
  // The extents are half sizes, so doubling them makes Project's corners at ±0.5 land on the
  // corners of the bounds.
  const Mat4 model = glm::scale(glm::translate(Mat4(1.0f), bounds.center), bounds.extents * 2.0f);
  Vec2 screen[8];
  float nearDepth, farDepth;
  if (!Project(model, screen, nearDepth, farDepth)) return false;
  Vec2 lo(1e30f), hi(-1e30f);
  for (const Vec2& p : screen) lo = glm::min(lo, p), hi = glm::max(hi, p);
  const int x0 = std::max(0, int(std::ceil(lo.x - kEdgeMargin - 0.5f)));
  const int x1 = std::min(width_ - 1, int(std::floor(hi.x + kEdgeMargin - 0.5f)));
  const int y0 = std::max(0, int(std::ceil(lo.y - kEdgeMargin - 0.5f)));
  const int y1 = std::min(height_ - 1, int(std::floor(hi.y + kEdgeMargin - 0.5f)));
  // No pixel centre of the view is touched, so there is no coverage to judge by.
  if (x0 > x1 || y0 > y1) return false;
  // Behind by more than the depth buffer can tell apart at that distance.
  const float limit = nearDepth - 1e-3f * (1.0f + nearDepth);
  for (int ty = y0 / kTile; ty <= y1 / kTile; ++ty)
    for (int tx = x0 / kTile; tx <= x1 / kTile; ++tx) {
      const Tile& t = tiles_[std::size_t(ty * tilesX_ + tx)];
      const int cx0 = std::max(x0, tx * kTile) - tx * kTile, cx1 = std::min(x1, tx * kTile + kTile - 1) - tx * kTile;
      const int cy0 = std::max(y0, ty * kTile) - ty * kTile, cy1 = std::min(y1, ty * kTile + kTile - 1) - ty * kTile;
      std::uint64_t need = 0;
      for (int r = cy0; r <= cy1; ++r) need |= RowBits(cx0, cx1) << (r * kTile);
      // Every needed pixel must be covered, and the tile's depth must pass as a whole: with
      // nearDepth 10 the limit is 9.989, so a tile at 9.99 hides nothing.
      if ((t.covered & need) != need || !(t.depth < limit)) return false;
    }
  return true;
}

}  // namespace engine
