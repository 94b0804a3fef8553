#pragma once
// Leaves out of a view what plain boxes in front of it hide at every pixel:
// from a room, the street behind its walls. A software rasteriser pays for
// every triangle it is given, hidden or not, so the walls, floors and
// ceilings drawn as greybox boxes are rasterised here first, at the view's
// own pixel centres, one bit a pixel; an object whose box on screen is
// covered at every pixel by boxes nearer than its nearest point is not
// drawn. Only what the rasteriser would hide is left out: a gap between two
// walls, however thin, keeps what shows through it.

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Mesh.h"

namespace engine {

class OcclusionCuller {
 public:
  // Starts a view `width` x `height` pixels seen through `viewProj` (a
  // perspective projection: clip w is the depth along the view).
  void Begin(const Mat4& viewProj, float nearPlane, int width, int height);
  // A closed box drawn opaque in this view: the unit cube under `model`.
  void AddBox(const Mat4& model);
  // Rasterises the boxes; call after the last AddBox, before Hidden.
  void Rasterise();
  // Whether everything inside `bounds` (world) is certainly behind the boxes.
  bool Hidden(const Bounds& bounds) const;
  int occluders() const { return int(boxes_.size()); }

  // At most this many boxes a view, the largest on screen.
  static constexpr int kMaxOccluders = 48;

 private:
  static constexpr int kTile = 8;  // tiles of 8 x 8 pixels, one bit each
  struct Tile {
    std::uint64_t covered = 0;
    float depth = 0;  // no covered pixel's box is farther than this
  };
  struct Box {
    std::vector<Vec2> hull;  // on screen, counter-clockwise
    float farDepth;
    float area;
  };
  // The pixel-centre span [x0, x1] of row `y` inside the hull; false when none.
  static bool Span(const std::vector<Vec2>& hull, int y, int width, int& x0, int& x1);
  // Projects a box's corners; false when one is at or behind the near plane.
  bool Project(const Mat4& model, Vec2 (&screen)[8], float& nearDepth, float& farDepth) const;

  Mat4 viewProj_{1.0f};
  float near_ = 0.01f;
  int width_ = 0, height_ = 0, tilesX_ = 0, tilesY_ = 0;
  std::vector<Box> boxes_;
  std::vector<Tile> tiles_;
};

}  // namespace engine
