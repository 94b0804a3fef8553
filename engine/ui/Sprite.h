#pragma once
// A sprite: a picture (or a part of one) with nine-slice borders for
// panels and buttons that stretch without blurring their corners.

#include <memory>
#include <string>

#include "engine/core/DrawList2D.h"
#include "engine/core/Image.h"

namespace engine::ui {

struct Sprite {
  std::shared_ptr<const engine::Image> texture;
  Rect2D pixelRect;  // the part of the texture, pixels; width 0: all of it
  // Nine-slice borders in texture pixels: left, top, right, bottom.
  float borderLeft = 0, borderTop = 0, borderRight = 0, borderBottom = 0;
  std::string name;

  Rect2D area() const {
    if (pixelRect.width > 0 && pixelRect.height > 0) return pixelRect;
    return texture ? Rect2D{0, 0, float(texture->width), float(texture->height)} : Rect2D{};
  }
  Vec2 size() const {
    Rect2D r = area();
    return {r.width, r.height};
  }
  bool hasBorder() const { return borderLeft > 0 || borderTop > 0 || borderRight > 0 || borderBottom > 0; }
  // Texture coordinates of a point in sprite pixels.
  Vec2 UV(Vec2 spritePixel) const {
    Rect2D r = area();
    if (!texture || texture->width == 0 || texture->height == 0) return {0, 0};
    return {(r.x + spritePixel.x) / float(texture->width), (r.y + spritePixel.y) / float(texture->height)};
  }
};

using SpritePtr = std::shared_ptr<const Sprite>;

// A sprite covering a whole picture.
inline SpritePtr MakeSprite(std::shared_ptr<const engine::Image> image, std::string name = {}) {
  auto s = std::make_shared<Sprite>();
  s->texture = std::move(image);
  s->name = std::move(name);
  return s;
}

}  // namespace engine::ui
