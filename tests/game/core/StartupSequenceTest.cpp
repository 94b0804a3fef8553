// A first launch through the shipped scene files: the logo video, the
// configuration scene and the menu, with one short fade-out and one 3 s
// fade-in; a video that cannot play reaches the menu all the same.

#include <gtest/gtest.h>

#include <string>

#include "FlowFixture.h"
#include "engine/scene/SceneAssets.h"
#include "engine/ui/VideoPlayer.h"
#include "game/GameAssets.h"
#include "game/ui/PlayWindowController.h"
#include "game/ui/UIEventsManager.h"

namespace velorin::test {
namespace {

// One way for the logo to end, with the log line and level that show it was left that way.
struct LaunchCase {
  const char* name;
  const char* videoUrl;  // nullptr: the shipped logo video
  const char* leaveLine;
  engine::LogLevel leaveLevel;
};

class StartupSequence : public FlowFixture, public ::testing::WithParamInterface<LaunchCase> {
 protected:
  // The base class goes first, because the assets and scenes are installed on its engine.
  void SetUp() override {
    FlowFixture::SetUp();
    InstallGameAssets(*engine, VELORIN_TEST_ASSETS);
    RegisterGameScenes(*engine);
  }
};

// Follows the launch from the start-up scene to the menu with no input from the test. Both cases
// must give the same scenes and fades; only the line logged on leaving the logo differs.
TEST_P(StartupSequence, ReachesTheMenuInOneShortFadeOutAndOneThreeSecondFadeIn) {
  const LaunchCase& c = GetParam();
  auto startup = engine::SceneFileBuilder("scenes/Startup.json");
  // Registers the start-up scene with a wrapper around the builder of its file. The players exist
  // only once that builder has run, so their url is replaced after it and still within the load,
  // before the first frame can play the shipped one.
  engine->scenes().Register(kStartupScene, "Startup", [&](engine::Scene& s) {
    bool ok = startup(s);
    if (c.videoUrl)
      for (auto* vp : engine->FindObjectsOfType<engine::ui::VideoPlayer>(true)) vp->url = c.videoUrl;
    return ok;
  });
  engine->scenes().LoadScene(kStartupScene);
  engine->Step(kFrame);
  ASSERT_NE(TransitionManager::instance, nullptr) << "the start-up scene holds the transitions";
  // The transitions come with the first scene, the game manager only later with the configuration
  // scene.
  EXPECT_EQ(GameManager::instance, nullptr);

  // Tests the manager first, as there is none during the logo.
  StepUntil([] { return GameManager::instance && TransitionManager::instance->currentLoadedScene.buildIndex == 2; },
            10);
  ASSERT_EQ(engine->scenes().GetActiveScene().buildIndex, kMenuScene);
  // Taken while the menu is already up but still fading in, so the time until the transition
  // finishes is the length of the fade-in.
  const double menuAt = engine->clock().time;
  EXPECT_TRUE(TransitionManager::instance->loading);
  FinishTransition();
  EXPECT_NEAR(engine->clock().time - menuAt, 3.0, 0.05);

  EXPECT_TRUE(Logged(c.leaveLevel, c.leaveLine));
  // The two counts belong together: one fade-out in all, and that one went to scene 1 in 0.05 s.
  // The step from the configuration scene to the menu therefore ran without a fade-out of its own.
  EXPECT_EQ(CountLines("Start Fade Out to Scene"), 1);
  EXPECT_EQ(CountLines("Start Fade Out to Scene 1 with duration = 0.05"), 1);
  EXPECT_EQ(CountLines("Start Fade In"), 1);
  EXPECT_EQ(loadedScenes, (std::vector<int>{kStartupScene, kConfigurationScene, kMenuScene}));
  EXPECT_EQ(TransitionManager::instance->previousScene, 0);
  EXPECT_NE(UIEventsManager::instance, nullptr);
  EXPECT_NE(PlayWindowController::instance, nullptr) << "the menu's play window is ready for its button";
  EXPECT_FALSE(TransitionManager::instance->mCanvas->enabled());
}

// Each case's name becomes the end of its test's name, so it may hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(FirstLaunch, StartupSequence,
                         ::testing::Values(LaunchCase{"WithTheLogoVideo", nullptr, "End Reached",
                                                      engine::LogLevel::Info},
                                           LaunchCase{"WithAMissingVideo", "video/missing.ogv",
                                                      "[VideoPlayer] Play Movie Error: ", engine::LogLevel::Warning}),
                         [](const ::testing::TestParamInfo<LaunchCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace velorin::test
