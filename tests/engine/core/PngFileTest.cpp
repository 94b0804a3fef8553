// PNG files written from pictures in memory, read back with libpng's own reader.

#include "engine/core/PngFile.h"

#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>
#include <zlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>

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
  // Odd sizes and every byte value, so row strides and filters are exercised;
  // the tall ones are written in bands side by side.
  for (auto [w, h] : {std::pair{1, 1}, {7, 3}, {257, 2}, {301, 700}, {1280, 720}}) {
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

// The chunk types in order, or "bad checksum" where a chunk's CRC is wrong
// (readers that stop at the picture data do not look at what follows it).
std::vector<std::string> Chunks(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  const std::vector<unsigned char> d{std::istreambuf_iterator<char>(in), {}};
  auto u32 = [&](std::size_t at) {
    return std::uint32_t(d[at]) << 24 | std::uint32_t(d[at + 1]) << 16 | std::uint32_t(d[at + 2]) << 8 | d[at + 3];
  };
  std::vector<std::string> types;
  for (std::size_t at = 8; at + 12 <= d.size();) {
    const std::uint32_t size = u32(at);
    if (at + 12 + size > d.size()) break;
    const uLong crc = crc32_z(0, d.data() + at + 4, 4 + size);
    types.push_back(crc == u32(at + 8 + size) ? std::string(d.begin() + long(at) + 4, d.begin() + long(at) + 8)
                                              : "bad checksum");
    at += 12 + size;
  }
  return types;
}

TEST(PngFile, EveryChunkHoldsItsChecksumAndTheFileEndsAsAPngMust) {
  for (int h : {1, 700}) {  // one band, and several
    Image picture(64, h);
    const fs::path file = TempFile("chunks.png");
    ASSERT_TRUE(WritePng(file.string(), picture));
    EXPECT_EQ(Chunks(file), (std::vector<std::string>{"IHDR", "IDAT", "IEND"})) << h << " rows";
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
