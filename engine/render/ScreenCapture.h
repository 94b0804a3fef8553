#pragma once
// PNG files of pictures in memory (screen captures).

#include <string>

#include "engine/core/Image.h"

namespace engine {

// Writes an RGBA image (row 0 at the top) as a PNG file. False, with the
// reason naming the file in `error`, when it cannot.
bool WritePng(const std::string& path, const Image& image, std::string* error = nullptr);

}  // namespace engine
