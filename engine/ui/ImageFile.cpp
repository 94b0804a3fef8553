/*
 * Decodes a picture with stb_image and copies it into an engine image, turning a failure into a
 * message that starts with the path.
 */
#include "engine/ui/ImageFile.h"

#include <cstring>

// Private copies of the decoders, so no other module's stb symbols collide.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-but-set-variable"
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

namespace engine::ui {

ImagePtr LoadImageFile(const std::string& path, std::string& error) {
  int w = 0, h = 0, channels = 0;
  // The 4 forces RGBA output; channels receives the file's own count and goes unused.
  stbi_uc* data = stbi_load(path.c_str(), &w, &h, &channels, 4);
  if (!data) {
    const char* why = stbi_failure_reason();
    error = path + ": " + (why ? why : "cannot be read");
    if (why && std::strcmp(why, "can't fopen") == 0) error = path + ": no such file";
    return nullptr;
  }
  auto img = std::make_shared<engine::Image>(w, h);
  // Widening before multiplying keeps the byte count from overflowing int.
  std::memcpy(img->pixels.data(), data, std::size_t(w) * std::size_t(h) * 4);
  // The decoder's buffer is ours to free once copied.
  stbi_image_free(data);
  img->name = path;
  return img;
}

}  // namespace engine::ui
