#pragma once
// One picture that holds every rendered glyph: white, with coverage in alpha.
// Space is handed out in shelves (rows of glyphs of similar height). When the
// picture is full it grows in height, keeping every glyph where it was; past
// the largest size it is cleared and `generation` counts up, so text that
// still refers to old places knows to lay itself out again.

#include <cstdint>
#include <vector>

#include "engine/core/Image.h"

namespace engine {

class GlyphAtlas {
 public:
  explicit GlyphAtlas(int width = 1024, int height = 512, int maxHeight = 4096);

  // Reserves a w x h area (plus a pixel of padding on every side). Returns
  // false when it cannot fit even after growing; the caller may Clear().
  bool Allocate(int w, int h, int& x, int& y);
  // Copies 8-bit coverage rows into the area at (x, y).
  void Write(int x, int y, int w, int h, const std::uint8_t* coverage, int pitch);
  void Clear();

  const ImagePtr& image() const { return image_; }
  std::uint32_t generation() const { return generation_; }
  int width() const { return image_->width; }
  int height() const { return image_->height; }

 private:
  struct Shelf {
    int y, height, x;
  };
  bool Grow();
  void Fill();  // the pixels made, if they are not yet

  ImagePtr image_;
  int maxHeight_;
  std::vector<Shelf> shelves_;
  int nextShelfY_ = 1;
  std::uint32_t generation_ = 0;
};

}  // namespace engine
