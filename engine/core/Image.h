#pragma once
// An RGBA8 picture in memory (row 0 at the top). UI sprites, the glyph atlas
// and video frames are Images; the renderer uploads one to the GPU when it
// first draws it and again whenever its version changes.

#include <cstdint>
#include <functional>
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
  // A picture can come packed (a PNG inside a model file) and be decoded only
  // when it is first drawn, so a run that draws nothing never pays for it.
  // Filled in once by Unpack, like a cache, hence mutable.
  mutable std::function<bool(std::vector<std::uint8_t>& pixels, std::string& why)> unpack;

  Image() = default;
  Image(int w, int h) : width(w), height(h), pixels(std::size_t(w) * std::size_t(h) * 4, 0) {}
  std::uint8_t* at(int x, int y) { return pixels.data() + (std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4; }
  const std::uint8_t* at(int x, int y) const {
    return pixels.data() + (std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4;
  }
  void Touch() { ++version; }
  bool packed() const { return bool(unpack); }
  // Decodes packed pixels (once); false with `why` when they cannot be, and
  // the pixels stay empty.
  bool Unpack(std::string& why) const {
    if (!unpack) return true;
    auto decode = std::move(unpack);
    unpack = nullptr;
    return decode(const_cast<std::vector<std::uint8_t>&>(pixels), why);
  }
};

using ImagePtr = std::shared_ptr<Image>;

}  // namespace engine
