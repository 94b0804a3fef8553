/*
 * Checks that a picture's size and byte count agree, then has stb encode it as a PNG file.
 */
#include "engine/render/ScreenCapture.h"

#include <stb/stb_image_write.h>

#include "engine/core/Log.h"

namespace engine {

bool WritePng(const std::string& path, const Image& image, std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = path + ": " + why;
    return false;
  };
  // stb is given no buffer length, so the size is proved first: a 2x2 picture must hold exactly 16
  // bytes.
  if (image.width <= 0 || image.height <= 0 ||
      image.pixels.size() != std::size_t(image.width) * std::size_t(image.height) * 4)
    return fail(Str("the picture is ", image.width, "x", image.height, " with ", image.pixels.size(), " bytes"));
  if (!stbi_write_png(path.c_str(), image.width, image.height, 4, image.pixels.data(), image.width * 4))
    return fail("cannot write the file (does its folder exist, may it be written?)");
  return true;
}

}  // namespace engine
