#pragma once
// A whole picture drawn in the rectangle, for pictures that change every
// frame (the video player's frames) rather than sprites.

#include "engine/ui/Graphic.h"

namespace engine::ui {

class RawImage final : public Graphic {
 public:
  const char* typeName() const override { return "RawImage"; }

  std::shared_ptr<const engine::Image> texture;
  Rect2D uvRect{0, 0, 1, 1};
  // The picture keeps its shape: as large as fits, centred in the rectangle.
  bool preserveAspect = false;

  void PopulateMesh(UIMesh& mesh, Vec2 size) override {
    Vec2 at{0, 0}, shown = size;
    if (preserveAspect && texture && texture->width > 0 && texture->height > 0 && size.x > 0 && size.y > 0) {
      const float aspect = float(texture->width) * uvRect.width / (float(texture->height) * uvRect.height);
      shown = size.x / size.y > aspect ? Vec2{size.y * aspect, size.y} : Vec2{size.x, size.x / aspect};
      at = (size - shown) * 0.5f;
    }
    mesh.AddQuad(at, at + shown, {uvRect.x, uvRect.y}, {uvRect.x + uvRect.width, uvRect.y + uvRect.height},
                 drawColor());
  }
  std::shared_ptr<const engine::Image> mainTexture() const override { return texture; }
};

}  // namespace engine::ui
