#include "engine/core/PngFile.h"

#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <thread>
#include <vector>

#include "engine/core/Log.h"

namespace engine {
namespace {

// Rows per band below which another thread costs more than it saves.
constexpr int kRowsPerBand = 64;
constexpr int kMaxBands = 8;

// One band of rows, each behind its filter byte (Sub: the byte minus the
// one a pixel to the left), deflated on its own. Every band but the last
// ends on a byte boundary and without a final block, so the bands laid end
// to end are one deflate stream.
struct Band {
  std::vector<std::uint8_t> out;
  uLong adler = 1;
  std::size_t length = 0;  // filtered bytes
  bool ok = false;
};

void DeflateBand(const Image& image, int y0, int y1, bool last, Band& band) {
  const std::size_t stride = std::size_t(image.width) * 4;
  std::vector<std::uint8_t> raw((stride + 1) * std::size_t(y1 - y0));
  std::uint8_t* dst = raw.data();
  for (int y = y0; y < y1; ++y) {
    const std::uint8_t* row = image.at(0, y);
    *dst++ = 1;  // Sub
    for (std::size_t i = 0; i < 4 && i < stride; ++i) *dst++ = row[i];
    for (std::size_t i = 4; i < stride; ++i) *dst++ = std::uint8_t(row[i] - row[i - 4]);
  }
  band.length = raw.size();
  band.adler = adler32_z(1, raw.data(), raw.size());
  z_stream z{};
  // Fast deflate of runs after one cheap filter: a 1280x720 screenshot in
  // about a quarter of the default's time, and only a third larger.
  if (deflateInit2(&z, 1, Z_DEFLATED, -15, 8, Z_RLE) != Z_OK) return;
  band.out.resize(deflateBound(&z, uLong(raw.size())) + 16);
  z.next_in = raw.data();
  z.avail_in = uInt(raw.size());
  z.next_out = band.out.data();
  z.avail_out = uInt(band.out.size());
  const int rc = deflate(&z, last ? Z_FINISH : Z_SYNC_FLUSH);
  band.ok = last ? rc == Z_STREAM_END : (rc == Z_OK && z.avail_in == 0);
  band.out.resize(band.out.size() - z.avail_out);
  deflateEnd(&z);
}

void PutU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(std::uint8_t(v >> shift));
}

bool WriteChunk(std::FILE* file, const char* type, const std::uint8_t* data, std::size_t size) {
  std::vector<std::uint8_t> head;
  PutU32(head, std::uint32_t(size));
  head.insert(head.end(), type, type + 4);
  uLong crc = crc32_z(0, head.data() + 4, 4);
  if (size > 0) crc = crc32_z(crc, data, size);  // (a null buffer would restart it)
  std::vector<std::uint8_t> tail;
  PutU32(tail, std::uint32_t(crc));
  return std::fwrite(head.data(), 1, head.size(), file) == head.size() &&
         (size == 0 || std::fwrite(data, 1, size, file) == size) &&
         std::fwrite(tail.data(), 1, tail.size(), file) == tail.size();
}

}  // namespace

bool WritePng(const std::string& path, const Image& image, std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = path + ": " + why;
    return false;
  };
  if (image.width <= 0 || image.height <= 0 ||
      image.pixels.size() != std::size_t(image.width) * std::size_t(image.height) * 4)
    return fail(Str("the picture is ", image.width, "x", image.height, " with ", image.pixels.size(), " bytes"));

  // The bands deflate side by side: a headless playtest waits for each of
  // its screenshots, and deflate is most of writing one.
  const int hardware = int(std::max(1u, std::thread::hardware_concurrency()));
  const int bands = std::clamp(image.height / kRowsPerBand, 1, std::min(kMaxBands, hardware));
  std::vector<Band> parts{std::size_t(bands)};
  auto rowOf = [&](int b) { return int(std::int64_t(image.height) * b / bands); };
  {
    std::vector<std::jthread> helpers;
    for (int b = 1; b < bands; ++b)
      helpers.emplace_back(
          [&, b] { DeflateBand(image, rowOf(b), rowOf(b + 1), b == bands - 1, parts[std::size_t(b)]); });
    DeflateBand(image, 0, rowOf(1), bands == 1, parts[0]);
  }
  std::vector<std::uint8_t> idat = {0x78, 0x01};  // zlib: deflate, 32 KB window, fastest
  uLong adler = 1;
  for (const Band& band : parts) {
    if (!band.ok) return fail("the PNG encoder failed (out of memory?)");
    idat.insert(idat.end(), band.out.begin(), band.out.end());
    adler = adler32_combine(adler, band.adler, z_off_t(band.length));
  }
  PutU32(idat, std::uint32_t(adler));

  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "wb"), &std::fclose);
  if (!file) return fail(Str("cannot be written (", std::strerror(errno), ")"));
  std::vector<std::uint8_t> header;
  PutU32(header, std::uint32_t(image.width));
  PutU32(header, std::uint32_t(image.height));
  header.insert(header.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA, deflate, filtered rows, not interlaced
  static const std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  bool ok = std::fwrite(kSignature, 1, 8, file.get()) == 8 &&
            WriteChunk(file.get(), "IHDR", header.data(), header.size()) &&
            WriteChunk(file.get(), "IDAT", idat.data(), idat.size()) && WriteChunk(file.get(), "IEND", nullptr, 0);
  const bool flushed = ok && std::fflush(file.get()) == 0 && !std::ferror(file.get());
  const int savedErrno = errno;
  const bool closed = std::fclose(file.release()) == 0;
  if (ok && flushed && closed) return true;
  std::error_code ignored;
  std::filesystem::remove(path, ignored);
  return fail(Str("cannot be written (", std::strerror(savedErrno ? savedErrno : errno), ")"));
}

}  // namespace engine
