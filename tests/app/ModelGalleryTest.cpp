// The model gallery run as a program: every model of the assets folder is
// read without a fault, the models stand on their turntables, the pages
// turn, and Rod, drawn skinned, moves from clip to clip.

#include <gtest/gtest.h>
#include <stb/stb_image.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace velorin::app {
namespace {

namespace fs = std::filesystem;

std::string RunGallery(const std::string& args) {
  std::string output;
  // As for the playtests: the leak checker's tracking of dynamic TLS misreads
  // the GL driver's slots (glibc 2.36, GCC 12) and crashes at exit after a
  // screenshot, depending on memory layout; it is switched off for the run.
  FILE* pipe = popen(("ASAN_OPTIONS=intercept_tls_get_addr=0 '" VELORIN_BINARY "' " + args + " 2>&1").c_str(), "r");
  if (!pipe) return output;
  std::array<char, 4096> buffer{};
  std::size_t n;
  while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) output.append(buffer.data(), n);
  EXPECT_EQ(pclose(pipe), 0) << output;
  return output;
}

struct Picture {
  int w = 0, h = 0;
  std::vector<unsigned char> rgb;
  // The share of pixels in the box that differ from `other` by more than a little.
  float Changed(const Picture& other, int x0, int y0, int x1, int y1) const {
    int changed = 0, all = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x, ++all) {
        const unsigned char* a = &rgb[std::size_t((y * w + x) * 3)];
        const unsigned char* b = &other.rgb[std::size_t((y * w + x) * 3)];
        changed += std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]) > 24;
      }
    return all ? float(changed) / float(all) : 0.0f;
  }
};

Picture Load(const fs::path& file) {
  Picture p;
  int n = 0;
  unsigned char* data = stbi_load(file.c_str(), &p.w, &p.h, &n, 3);
  EXPECT_TRUE(data) << file;
  if (data) p.rgb.assign(data, data + p.w * p.h * 3), stbi_image_free(data);
  return p;
}

TEST(ModelGallery, ShowsEveryModelAPageAtATimeAndRodMovingThroughHisClips) {
  const fs::path dir = fs::temp_directory_path() / ("velorin-gallery-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  auto shot = [&](double at) {
    const fs::path file = dir / ("gallery" + std::to_string(int(at * 10)) + ".png");
    const std::string out =
        RunGallery("--headless --scene ModelGallery --size 640x360 --log-level info --screenshot '" + file.string() +
                   "' --at " + std::to_string(at) + " --data-dir '" + dir.string() + "'");
    EXPECT_EQ(out.find("[error]"), std::string::npos) << out;
    EXPECT_EQ(out.find("[warning]"), std::string::npos) << out;
    EXPECT_NE(out.find("model gallery: "), std::string::npos) << out;
    return Load(file);
  };
  const Picture first = shot(1.0), later = shot(2.5), nextPage = shot(9.0);
  ASSERT_EQ(first.w, 640);
  // Rod stands at the left, the turntables fill the middle.
  EXPECT_GT(first.Changed(later, 60, 140, 160, 260), 0.02f) << "Rod moves: his skin follows the clip";
  EXPECT_GT(first.Changed(nextPage, 180, 100, 620, 300), 0.2f) << "the next page shows other models";
  fs::remove_all(dir);
}

}  // namespace
}  // namespace velorin::app
