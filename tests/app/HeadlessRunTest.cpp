// The game run as a program: without a display, headless with a
// screenshot of a scene file, and with a frame-time report.

#include <gtest/gtest.h>
#include <stb/stb_image.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>

#include "ProgramRun.h"

namespace velorin::app {
namespace {

namespace fs = std::filesystem;

struct Rgb {
  int r, g, b;
};

class HeadlessRun : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("velorin-run-" + std::to_string(::getpid()));
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  std::string DataDir() const { return "--data-dir '" + dir.string() + "'"; }

  fs::path dir;
};

TEST_F(HeadlessRun, WithoutADisplayItSaysSoInOneLineSuggestingHeadlessAndExitsOne) {
  ProgramRun r = RunVelorin("--seconds 1 " + DataDir(), "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER");
  EXPECT_EQ(r.exitCode, 1) << r.output;
  std::istringstream lines(r.output);
  std::string line, first;
  int count = 0;
  while (std::getline(lines, line))
    if (!line.empty() && count++ == 0) first = line;
  EXPECT_EQ(count, 1) << r.output;
  EXPECT_NE(first.find("display"), std::string::npos) << first;
  EXPECT_NE(first.find("--headless"), std::string::npos) << first;
}

// The window's code and SDL sit in a module beside the program; without it
// a headless run still plays and a window is refused naming the file.
TEST_F(HeadlessRun, WithoutTheWindowModuleHeadlessPlaysAndAWindowNamesTheMissingFile) {
  const fs::path alone = dir / "velorin";
  fs::copy_file(VELORIN_BINARY, alone);
  ProgramRun headless = RunProgram(alone.string(), "--headless --seconds 0.2 " + DataDir());
  EXPECT_EQ(headless.exitCode, 0) << headless.output;
  ProgramRun window = RunProgram(alone.string(), "--seconds 1 " + DataDir(), "env DISPLAY=:0");
  EXPECT_EQ(window.exitCode, 1) << window.output;
  EXPECT_NE(window.output.find((dir / "libvelorin_window.so").string()), std::string::npos) << window.output;
}

// The picture of tests/data/render/scenes/RenderCheck.json: boxes near, in
// and beyond the fog, a camera behind the main one and an inset in front.
class RenderCheckScene : public HeadlessRun {
 protected:
  static constexpr int W = 320, H = 180;
  void SetUp() override {
    HeadlessRun::SetUp();
    shot = dir / "check.png";
    ProgramRun r = RunVelorin("--headless --assets '" VELORIN_TEST_DATA
                              "/render' --scene scenes/RenderCheck.json --size 320x180 "
                              "--log-level error --screenshot '" +
                              shot.string() + "' --at 0.5 " + DataDir());
    ASSERT_EQ(r.exitCode, 0) << r.output;
    int w = 0, h = 0, n = 0;
    unsigned char* data = stbi_load(shot.c_str(), &w, &h, &n, 3);
    ASSERT_TRUE(data) << "no picture at " << shot;
    ASSERT_EQ(w, W);
    ASSERT_EQ(h, H);
    pixels.assign(data, data + w * h * 3);
    stbi_image_free(data);
  }
  // Where the main camera (at 0, 1, -10, looking along +Z, 60 degrees) shows a point.
  Rgb At(float x, float y, float z) const {
    const float t = std::tan(30.0f * 3.14159265f / 180.0f), aspect = float(W) / float(H), d = z + 10;
    return Pixel(int((x / (d * t * aspect) + 1) / 2 * W), int((1 - (y - 1) / (d * t)) / 2 * H));
  }
  Rgb Pixel(int x, int y) const {
    const unsigned char* p = pixels.data() + (y * W + x) * 3;
    return {p[0], p[1], p[2]};
  }
  static bool Near(Rgb a, Rgb b, int tolerance = 8) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
  }

  fs::path shot;
  std::vector<unsigned char> pixels;
};

std::ostream& operator<<(std::ostream& o, const Rgb& c) {
  return o << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

TEST_F(RenderCheckScene, ObjectsShowTheirColoursBeforeTheFogStarts) {
  EXPECT_TRUE(Near(At(-3, 1, -1), {255, 0, 0})) << At(-3, 1, -1);          // the near box, 9 m away
  EXPECT_TRUE(Near(At(3, 2.17f, 0), {255, 255, 255})) << At(3, 2.17f, 0);  // the triangle from mesh data
}

TEST_F(RenderCheckScene, FogMixesWithDistanceAndHidesWhatIsBeyondItsEnd) {
  EXPECT_TRUE(Near(At(0, 1, 9), {21, 194, 64})) << At(0, 1, 9);         // 19 m: 45% fog
  EXPECT_TRUE(Near(At(8, 1, 39), {32, 64, 96})) << At(8, 1, 39);        // 49 m: only fog
  EXPECT_TRUE(Near(At(12, 1, 39), {255, 255, 0})) << At(12, 1, 39);     // unfogged material shows through
  EXPECT_TRUE(Near(Pixel(W / 2, 4), {32, 64, 96})) << Pixel(W / 2, 4);  // the sky under fog
}

TEST_F(RenderCheckScene, CamerasDrawInDepthOrder) {
  // The camera at depth -1 would paint everything white; the main camera
  // covers it. The inset at depth 1 is on top in the top right quarter.
  EXPECT_TRUE(Near(Pixel(W * 7 / 8, H / 8), {255, 0, 255})) << Pixel(W * 7 / 8, H / 8);
  EXPECT_TRUE(Near(Pixel(W - 2, 2), {0, 0, 0})) << Pixel(W - 2, 2);
  EXPECT_TRUE(Near(Pixel(W / 8, H / 8), {32, 64, 96})) << Pixel(W / 8, H / 8);
}

TEST_F(RenderCheckScene, TheFloorShowsItsTextureFile) {
  Rgb left = At(-0.6f, 0, -8.17f), right = At(0.6f, 0, -8.17f);
  EXPECT_GT(std::abs(left.r - right.r), 150) << left << " " << right;
}

TEST_F(HeadlessRun, AFrameTimeReportGivesTheMedianThe99thPercentileTheCountsAndTheLoads) {
  ProgramRun r = RunVelorin(
      "--headless --scene GreyboxYard --seconds 0.25 --fps-report --size 320x180 --log-level error " + DataDir());
  EXPECT_EQ(r.exitCode, 0) << r.output;
  EXPECT_NE(r.output.find("frame time: median"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("99th percentile"), std::string::npos) << r.output;
  // The frame that loaded the scene is reported as a load, not among the frames.
  EXPECT_NE(r.output.find("14 frames"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("draws median"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("triangles median"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("1 scene loads, median"), std::string::npos) << r.output;
}

TEST_F(HeadlessRun, AScreenshotLaterThanTheRunIsReportedAsMissing) {
  const fs::path shot = dir / "late.png";
  ProgramRun r = RunVelorin(
      "--headless --scene GreyboxYard --size 64x36 --seconds 0.5 --at 2 --log-level error "
      "--screenshot '" +
      shot.string() + "' " + DataDir());
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.output.find("no screenshot"), std::string::npos) << r.output;
  EXPECT_FALSE(fs::exists(shot));
}

TEST_F(HeadlessRun, AnUnknownSceneIsNamedAndTheRunEnds) {
  ProgramRun r = RunVelorin("--headless --scene Atlantis --seconds 1 --log-level error " + DataDir());
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.output.find("Atlantis"), std::string::npos) << r.output;
}

}  // namespace
}  // namespace velorin::app
