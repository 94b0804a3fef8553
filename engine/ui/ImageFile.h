#pragma once
// Reading pictures from PNG and JPEG files (engine/core/PngFile.h writes them).

#include <string>

#include "engine/core/Image.h"

namespace engine::ui {

// The picture in a PNG (or JPEG) file, as RGBA; nullptr and `error` naming
// the file and the fault when it cannot be read.
ImagePtr LoadImageFile(const std::string& path, std::string& error);

}  // namespace engine::ui
