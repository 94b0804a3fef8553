// PNG files written from pictures in memory, read back with libpng's own reader.

#include "engine/core/PngFile.h"

#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <filesystem>

namespace engine {
namespace {

namespace fs = std::filesystem;

fs::path TempFile(const std::string& name) {
  return fs::path(::testing::TempDir()) / ("velorin-png-" + std::to_string(::getpid()) + "-" + name);
}

bool ReadPng(const fs::path& file, Image& out) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, file.c_str())) return false;
  image.format = PNG_FORMAT_RGBA;
  out = Image(int(image.width), int(image.height));
  return png_image_finish_read(&image, nullptr, out.pixels.data(), 0, nullptr) != 0;
}

TEST(PngFile, EveryPixelAndItsAlphaComeBackExactly) {
  // Odd sizes and every byte value, so row strides and filters are exercised.
  for (auto [w, h] : {std::pair{1, 1}, {7, 3}, {257, 2}}) {
    Image picture(w, h);
    for (std::size_t i = 0; i < picture.pixels.size(); ++i) picture.pixels[i] = std::uint8_t(i * 37 + i / 5);
    const fs::path file = TempFile("round-trip.png");
    std::string error;
    ASSERT_TRUE(WritePng(file.string(), picture, &error)) << error;
    Image back;
    ASSERT_TRUE(ReadPng(file, back)) << w << "x" << h;
    EXPECT_EQ(back.width, w);
    EXPECT_EQ(back.height, h);
    EXPECT_EQ(back.pixels, picture.pixels) << w << "x" << h;
    fs::remove(file);
  }
}

TEST(PngFile, FaultsNameTheFileAndLeaveNoFileBehind) {
  Image good(4, 4);
  Image shortPixels(4, 4);
  shortPixels.pixels.resize(10);
  const fs::path missingFolder = TempFile("no-such-folder") / "shot.png";
  const fs::path file = TempFile("bad.png");
  struct Case {
    const char* what;
    const Image* picture;
    fs::path path;
  } cases[] = {
      {"an empty picture", nullptr, file},
      {"fewer bytes than its size", &shortPixels, file},
      {"a folder that does not exist", &good, missingFolder},
  };
  const Image empty;
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(WritePng(c.path.string(), c.picture ? *c.picture : empty, &error)) << c.what;
    EXPECT_NE(error.find(c.path.string()), std::string::npos) << c.what << ": " << error;
    EXPECT_FALSE(fs::exists(c.path)) << c.what;
  }
}

}  // namespace
}  // namespace engine
