#pragma once
// PNG files of pictures in memory: screenshots, and pictures tests keep to look at.

#include <string>

#include "engine/core/Image.h"

namespace engine {

// Writes an RGBA image (row 0 at the top) as a PNG file, favouring speed over
// size: a headless playtest may take several 1280x720 screenshots. False,
// with the reason naming the file in `error`, when it cannot; a file left
// half-written by a failure is removed.
bool WritePng(const std::string& path, const Image& image, std::string* error = nullptr);

}  // namespace engine
