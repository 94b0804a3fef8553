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

  void PopulateMesh(UIMesh& mesh, Vec2 size) override {
    mesh.AddQuad({0, 0}, size, {uvRect.x, uvRect.y}, {uvRect.x + uvRect.width, uvRect.y + uvRect.height}, drawColor());
  }
  std::shared_ptr<const engine::Image> mainTexture() const override { return texture; }
};

}  // namespace engine::ui
