#pragma once
// Reading and writing pictures as PNG files.

#include <string>

#include "engine/core/Image.h"

namespace engine::ui {

// The picture in a PNG (or JPEG) file, as RGBA; nullptr and `error` naming
// the file and the fault when it cannot be read.
ImagePtr LoadImageFile(const std::string& path, std::string& error);
bool SavePng(const engine::Image& image, const std::string& path, std::string& error);

}  // namespace engine::ui
