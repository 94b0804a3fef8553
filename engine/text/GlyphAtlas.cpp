#include "engine/text/GlyphAtlas.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace engine {

namespace {
// Glyph pixels are white; only alpha carries the shape, so one multiply by
// the vertex colour tints text without a special shader.
void FillTransparentWhite(std::vector<std::uint8_t>& pixels, std::size_t from) {
  for (std::size_t i = from; i + 3 < pixels.size(); i += 4) {
    pixels[i] = pixels[i + 1] = pixels[i + 2] = 255;
    pixels[i + 3] = 0;
  }
}
}  // namespace

GlyphAtlas::GlyphAtlas(int width, int height, int maxHeight)
    : image_(std::make_shared<Image>()), maxHeight_(std::max(height, maxHeight)) {
  image_->width = width;
  image_->height = height;
  image_->name = "glyph atlas";
  image_->smooth = true;
  // Filled when the first glyph is written or the atlas is first drawn: a
  // run that shows no text never touches its pages.
  image_->unpack = [width, height](std::vector<std::uint8_t>& pixels, std::string&) {
    pixels.resize(std::size_t(width) * std::size_t(height) * 4);
    FillTransparentWhite(pixels, 0);
    return true;
  };
}

void GlyphAtlas::Fill() {
  std::string unused;
  image_->Unpack(unused);
}

bool GlyphAtlas::Allocate(int w, int h, int& x, int& y) {
  const int pw = w + 2, ph = h + 2;
  if (pw > image_->width) return false;
  for (;;) {
    // The lowest shelf that takes the glyph without wasting much height.
    Shelf* best = nullptr;
    for (Shelf& s : shelves_)
      if (s.height >= ph && s.height <= ph + ph / 2 + 2 && s.x + pw <= image_->width &&
          (!best || s.height < best->height))
        best = &s;
    if (best) {
      x = best->x + 1;
      y = best->y + 1;
      best->x += pw;
      return true;
    }
    if (nextShelfY_ + ph <= image_->height) {
      shelves_.push_back({nextShelfY_, ph, 0});
      nextShelfY_ += ph;
      continue;
    }
    if (!Grow()) return false;
  }
}

bool GlyphAtlas::Grow() {
  if (image_->height >= maxHeight_) return false;
  Fill();
  const int oldHeight = image_->height;
  const int newHeight = std::min(maxHeight_, oldHeight * 2);
  image_->pixels.resize(std::size_t(image_->width) * std::size_t(newHeight) * 4);
  image_->height = newHeight;
  FillTransparentWhite(image_->pixels, std::size_t(image_->width) * std::size_t(oldHeight) * 4);
  image_->Touch();
  return true;
}

void GlyphAtlas::Write(int x, int y, int w, int h, const std::uint8_t* coverage, int pitch) {
  Fill();
  for (int row = 0; row < h; ++row) {
    const std::uint8_t* src = coverage + std::ptrdiff_t(row) * pitch;
    for (int col = 0; col < w; ++col) image_->at(x + col, y + row)[3] = src[col];
  }
  image_->Touch();
}

void GlyphAtlas::Clear() {
  shelves_.clear();
  nextShelfY_ = 1;
  Fill();
  FillTransparentWhite(image_->pixels, 0);
  image_->Touch();
  ++generation_;
}

}  // namespace engine
