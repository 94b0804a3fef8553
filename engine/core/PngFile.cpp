#include "engine/core/PngFile.h"

#include <png.h>
#include <zlib.h>

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/core/Log.h"

namespace engine {
namespace {

struct WriteState {
  std::string why;  // the first fault libpng reports
};

void OnPngError(png_structp png, png_const_charp message) {
  auto* state = static_cast<WriteState*>(png_get_error_ptr(png));
  if (state->why.empty()) state->why = message ? message : "libpng failed";
  png_longjmp(png, 1);
}

void OnPngWarning(png_structp, png_const_charp) {}

}  // namespace

bool WritePng(const std::string& path, const Image& image, std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = path + ": " + why;
    return false;
  };
  if (image.width <= 0 || image.height <= 0 ||
      image.pixels.size() != std::size_t(image.width) * std::size_t(image.height) * 4)
    return fail(Str("the picture is ", image.width, "x", image.height, " with ", image.pixels.size(), " bytes"));

  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "wb"), &std::fclose);
  if (!file) return fail(Str("cannot be written (", std::strerror(errno), ")"));

  WriteState state;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &state, &OnPngError, &OnPngWarning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    file.reset();
    std::filesystem::remove(path);
    return fail("out of memory for the PNG encoder");
  }
  std::vector<png_const_bytep> rows(std::size_t(image.height));
  for (int y = 0; y < image.height; ++y) rows[std::size_t(y)] = image.at(0, y);

  volatile bool ok = false;
  // libpng reports faults by jumping back here; nothing with a destructor is
  // created between the setjmp and the jump.
  if (setjmp(png_jmpbuf(png)) == 0) {
    png_init_io(png, file.get());
    // Fast deflate of runs after one cheap filter: a 1280x720 screenshot in
    // about a quarter of the default's time, and only a third larger.
    png_set_compression_level(png, 1);
    png_set_compression_strategy(png, Z_RLE);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
    png_set_IHDR(png, info, png_uint_32(image.width), png_uint_32(image.height), 8, PNG_COLOR_TYPE_RGBA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
    png_write_info(png, info);
    png_write_rows(png, const_cast<png_bytepp>(rows.data()), png_uint_32(image.height));
    png_write_end(png, nullptr);
    ok = true;
  }
  png_destroy_write_struct(&png, &info);
  const bool flushed = std::fflush(file.get()) == 0 && !std::ferror(file.get());
  const bool closed = std::fclose(file.release()) == 0;
  if (ok && flushed && closed) return true;
  std::error_code ignored;
  std::filesystem::remove(path, ignored);
  return fail(!state.why.empty() ? state.why : Str("cannot be written (", std::strerror(errno), ")"));
}

}  // namespace engine
