#pragma once
// An RGBA8 picture in memory (row 0 at the top). UI sprites, the glyph atlas
// and video frames are Images; the renderer uploads one to the GPU when it
// first draws it and again whenever its version changes.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct Image {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;  // width * height * 4 bytes
  std::uint32_t version = 0;         // bump after changing pixels
  std::string name;                  // for messages (usually the file it came from)
  // A linear filter for photos and glyphs; nearest for pixel art.
  bool smooth = true;

  Image() = default;
  Image(int w, int h) : width(w), height(h), pixels(std::size_t(w) * std::size_t(h) * 4, 0) {}
  std::uint8_t* at(int x, int y) { return pixels.data() + (std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4; }
  const std::uint8_t* at(int x, int y) const {
    return pixels.data() + (std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4;
  }
  void Touch() { ++version; }
};

using ImagePtr = std::shared_ptr<Image>;

}  // namespace engine
