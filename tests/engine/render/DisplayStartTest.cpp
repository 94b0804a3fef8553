// A display finished on a thread of its own while the run goes on: the
// capture it is taken for shows what a display attached at once shows, on
// the same frame, and a display that cannot start says why.

#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>

#include "RenderFixture.h"

namespace engine::testing {
namespace {

namespace fs = std::filesystem;

constexpr int kW = 160, kH = 90;

struct ShotRun {
  std::unique_ptr<Engine> engine;
  RenderSystem* render = nullptr;
  std::vector<std::pair<bool, long>> taken;  // (success, frame) of each screenshot
};

// A scene with a lit box and a sun, drawn only for the capture at `at`.
// `later`: the display starts on the side; `finish` stands in for its buffers.
void Start(ShotRun& run, bool later, const std::function<bool(std::string&)>& finish = nullptr) {
  run.engine = std::make_unique<Engine>();
  run.render = run.engine->AddSystem(std::make_unique<RenderSystem>(*run.engine));
  std::string error;
  if (later) {
    auto display = OffscreenDisplay::CreateContext(kW, kH, &error);
    EXPECT_TRUE(display) << error;
    OffscreenDisplay* d = display.get();
    run.render->AttachDisplayLater(
        std::move(display), [d, finish](std::string& why) { return d->MakeTarget(&why) && (!finish || finish(why)); });
  } else {
    EXPECT_TRUE(run.render->AttachDisplay(OffscreenDisplay::Create(kW, kH, &error))) << error;
  }
  run.render->renderEveryFrame = false;
  Engine& e = *run.engine;
  run.render->screenshotTaken.AddListener(
      [&run, &e](const std::string&, bool ok) { run.taken.emplace_back(ok, long(e.clock().frameCount)); });
  GameObject* cam = e.CreateObject("camera");
  cam->transform()->SetPosition({0, 1, -5});
  cam->transform()->LookAt({0, 0, 0});
  cam->AddComponent<Camera>()->backgroundColor = Color(0.1f, 0.2f, 0.3f);
  GameObject* sun = e.CreateObject("sun");
  sun->transform()->SetEulerAngles({50, 30, 0});
  sun->AddComponent<Light>()->shadows = true;
  GameObject* box = e.CreateObject("box");
  box->transform()->SetLocalScale(Vec3(2));
  box->AddComponent<MeshFilter>()->SetPrimitive(PrimitiveType::Box);
  box->AddComponent<MeshRenderer>()->material = MakeMaterial(Color(0.8f, 0.4f, 0.2f));
}

class DisplayStart : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetConsole(false);
    dir = fs::path(::testing::TempDir()) / ("velorin-display-start-" + std::to_string(::getpid()));
    fs::create_directories(dir);
  }
  void TearDown() override {
    fs::remove_all(dir);
    Log::SetConsole(true);
  }
  fs::path dir;
};

TEST_F(DisplayStart, TheCaptureShowsWhatADisplayAttachedAtOnceShowsOnTheSameFrame) {
  Image pictures[2];
  long frames[2] = {0, 0};
  for (bool later : {false, true}) {
    ShotRun run;
    Start(run, later);
    EXPECT_TRUE(run.render->drawing());
    run.render->CaptureScreenshot((dir / (later ? "later.png" : "now.png")).string(), 0.25);
    run.engine->RunFor(0.5);
    ASSERT_EQ(run.taken.size(), 1u) << "later " << later;
    EXPECT_TRUE(run.taken[0].first);
    frames[later] = run.taken[0].second;
    EXPECT_EQ(run.render->framesDrawn(), 1);
    ASSERT_TRUE(run.render->ReadLastFrame(pictures[later]));
    EXPECT_TRUE(run.render->displayError().empty());
  }
  EXPECT_EQ(frames[0], frames[1]);
  EXPECT_EQ(pictures[0].pixels, pictures[1].pixels);
}

TEST_F(DisplayStart, ADisplayThatCannotStartSaysWhyAndItsCaptureFails) {
  ShotRun run;
  Start(run, true, [](std::string& why) {
    why = "no framebuffer for you";
    return false;
  });
  run.render->CaptureScreenshot((dir / "never.png").string(), 0.1);
  run.engine->RunFor(0.2);
  EXPECT_EQ(run.render->displayError(), "no framebuffer for you");
  EXPECT_FALSE(run.render->drawing());
  EXPECT_EQ(run.render->framesDrawn(), 0);
  ASSERT_EQ(run.taken.size(), 1u);
  EXPECT_FALSE(run.taken[0].first);
  EXPECT_FALSE(fs::exists(dir / "never.png"));
}

TEST_F(DisplayStart, ARunThatEndsWhileTheDisplayStartsWaitsForIt) {
  // Torn down at once, before the thread is done: nothing leaks or races.
  ShotRun run;
  Start(run, true, [](std::string&) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    return true;
  });
  EXPECT_TRUE(run.render->drawing());
  run.engine.reset();
}

}  // namespace
}  // namespace engine::testing
