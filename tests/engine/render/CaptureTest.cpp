// Screen captures: a PNG of the frame at a game time, drawn only when asked.

#include <stb/stb_image.h>

#include <filesystem>

#include "RenderFixture.h"

namespace engine::testing {
namespace {

namespace fs = std::filesystem;

// Moves its object along X, 4 m a second of game time.
class Slide final : public Component {
 public:
  const char* typeName() const override { return "Slide"; }
  // The position comes from the clock and is not added up, so it does not depend on the number of
  // frames: x is -2 at 0 s, 0 at 0.5 s and 2 at 1 s.
  void Update() override { transform()->SetPosition({float(engine().clock().time) * 4 - 2, 0, 0}); }
};

class Capture : public RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    // The process id keeps test processes that run side by side from sharing, and deleting, each
    // other's files.
    dir = fs::path(::testing::TempDir()) / ("velorin-capture-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    render->screenshotTaken.AddListener([this](const std::string& path, bool ok) { taken.emplace_back(path, ok); });
  }
  void TearDown() override {
    fs::remove_all(dir);
    RenderTest::TearDown();
  }
  static Rgb PixelOfFile(const fs::path& file, int x, int y) {
    int w = 0, h = 0, n = 0;
    unsigned char* data = stbi_load(file.c_str(), &w, &h, &n, 3);
    if (!data || x >= w || y >= h) return {-1, -1, -1};
    // The loader was asked for three bytes a pixel whatever the file holds. In an image 100 wide,
    // the pixel (2, 1) starts at byte (1 * 100 + 2) * 3 = 306.
    const unsigned char* p = data + (std::size_t(y) * std::size_t(w) + std::size_t(x)) * 3;
    Rgb c{p[0], p[1], p[2]};
    stbi_image_free(data);
    return c;
  }

  fs::path dir;
  // Path and success of each finished capture, in the order reported, filled by the listener from
  // SetUp.
  std::vector<std::pair<std::string, bool>> taken;
};

TEST_F(Capture, AScreenshotAtATimeShowsThatMomentAndIsTheOnlyFrameDrawn) {
  render->renderEveryFrame = false;  // as a headless run draws
  Camera* cam = AddCamera({0, 0, -8}, {0, 0, 0});
  GameObject* box = Shape(PrimitiveType::Box, {-2, 0, 0}, Vec3(1), Color(1, 0, 0));
  box->AddComponent<Slide>();
  const fs::path file = dir / "at-half-a-second.png";
  render->CaptureScreenshot(file.string(), 0.5);
  engine->RunFor(1.0, 1.0f / 60.0f);

  // The run has about 60 frames, and with drawing switched off only the one the capture needs is
  // drawn.
  EXPECT_EQ(render->framesDrawn(), 1);
  ASSERT_EQ(taken.size(), 1u);
  EXPECT_EQ(taken[0].first, file.string());
  EXPECT_TRUE(taken[0].second);
  ASSERT_TRUE(fs::exists(file));
  // At 0.5 s the box has gone from x = -2 to x = 0.
  Vec2 now = PixelOf(*cam, {0, 0, -0.5f}), start = PixelOf(*cam, {-2, 0, -0.5f});
  EXPECT_TRUE(Near(PixelOfFile(file, int(now.x), int(now.y)), {255, 0, 0}))
      << PixelOfFile(file, int(now.x), int(now.y));
  EXPECT_TRUE(Near(PixelOfFile(file, int(start.x), int(start.y)), {0, 0, 0}));
}

TEST_F(Capture, AScreenshotWithoutATimeIsTheNextFrame) {
  AddCamera({0, 0, -5}, {0, 0, 0});
  Shape(PrimitiveType::Box, {0, 0, 0}, Vec3(2), Color(0, 1, 0));
  engine->Step(1.0f / 60.0f);
  const fs::path file = dir / "now.png";
  render->CaptureScreenshot(file.string());
  // The request only queues the capture. The file is written by the next step, which also clears
  // the pending state.
  EXPECT_TRUE(render->capturePending());
  engine->Step(1.0f / 60.0f);
  EXPECT_FALSE(render->capturePending());
  EXPECT_TRUE(Near(PixelOfFile(file, kWidth / 2, kHeight / 2), {0, 255, 0}));
}

TEST_F(Capture, AFileThatCannotBeWrittenIsReportedByName) {
  AddCamera({0, 0, -5}, {0, 0, 0});
  // The folder is never created, so writing must fail. The listener still has to hear of it, with
  // false.
  const fs::path file = dir / "no-such-folder" / "shot.png";
  render->CaptureScreenshot(file.string());
  engine->Step(1.0f / 60.0f);
  ASSERT_EQ(taken.size(), 1u);
  EXPECT_FALSE(taken[0].second);
  ASSERT_FALSE(warnings.empty());
  EXPECT_NE(warnings.back().find(file.string()), std::string::npos) << warnings.back();
}

TEST_F(Capture, WithoutADisplayAScreenshotFailsAtOnceInsteadOfWaiting) {
  // Replaces the fixture's engine with one that has a render system but no display. The old render
  // system goes with its engine, so the pointer is renewed and the listener added again.
  engine = std::make_unique<Engine>();
  render = engine->AddSystem(std::make_unique<RenderSystem>(*engine));
  render->screenshotTaken.AddListener([this](const std::string& path, bool ok) { taken.emplace_back(path, ok); });
  render->CaptureScreenshot((dir / "never.png").string(), 0.1);
  engine->RunFor(0.5, 1.0f / 60.0f);
  // The run goes past the requested 0.1 s, so a second report at that time would show up in the
  // count.
  ASSERT_EQ(taken.size(), 1u);
  EXPECT_FALSE(taken[0].second);
  EXPECT_FALSE(fs::exists(dir / "never.png"));
}

}  // namespace
}  // namespace engine::testing
