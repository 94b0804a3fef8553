#pragma once
// A UI image: a sprite (or a plain colour without one) drawn in the
// element's rectangle. Simple stretches the sprite (optionally keeping its
// aspect); Sliced keeps the sprite's border pixels at their size and
// stretches the middle; Filled shows only fillAmount of it, horizontally,
// vertically or as a clockwise (or counter-clockwise) sweep around the
// centre, as the interaction loader does.

#include <string>

#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Sprite.h"

namespace engine::ui {

enum class ImageType { Simple, Sliced, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };
// Where a fill starts: Horizontal 0 left, 1 right; Vertical 0 top, 1 bottom;
// Radial360 0 top, 1 right, 2 bottom, 3 left.
using FillOrigin = int;

class Image : public Graphic, public ILayoutElement {
 public:
  const char* typeName() const override { return "Image"; }

  SpritePtr sprite;
  // The sprite as scene files name it ("ui/panel_rounded.png", in the assets
  // folder); loaded at Awake when no sprite was set by code.
  std::string spritePath;
  ImageType type = ImageType::Simple;
  bool preserveAspect = false;
  bool fillCenter = true;
  FillMethod fillMethod = FillMethod::Radial360;
  float fillAmount = 1;
  bool fillClockwise = true;
  FillOrigin fillOrigin = 0;
  // Sprite pixels per canvas unit for sliced borders (2: borders drawn at half size).
  float pixelsPerUnit = 1;

  // Sizes the rectangle to the sprite's pixels.
  void SetNativeSize();

  void Awake() override;
  void PopulateMesh(UIMesh& mesh, Vec2 size) override;
  std::shared_ptr<const engine::Image> mainTexture() const override { return sprite ? sprite->texture : nullptr; }

  float preferredWidth() const override { return sprite ? sprite->size().x / pixelsPerUnit : 0; }
  float preferredHeight() const override { return sprite ? sprite->size().y / pixelsPerUnit : 0; }

 private:
  void Simple(UIMesh& mesh, Vec2 size, const Color& c) const;
  void Sliced(UIMesh& mesh, Vec2 size, const Color& c) const;
  void Filled(UIMesh& mesh, Vec2 size, const Color& c) const;
};

}  // namespace engine::ui
