#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/scene/SceneAssets.h"
#include "game/GameAssets.h"
#include "game/GameScenes.h"
#include "game/audio/MusicManager.h"
#include "game/core/GameManager.h"
#include "game/core/TransitionManager.h"
#include "game/services/AnalyticsManager.h"
#include "game/ui/UIEventsManager.h"

namespace velorin {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// The shipped configuration scene, loaded the way the start-up scene loads it.
class ConfigurationSceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetConsole(false);
    logSink_ = engine::Log::AddSink([this](engine::LogLevel level, std::string_view category, std::string_view m) {
      // The configuration scene's own faults and its managers' warnings (the menu after it has its own tests).
      const std::string line = std::string(category) + ": " + std::string(m);
      const bool ours = line.find("Configuration.json") != std::string::npos || category == "GameManager" ||
                        category == "MusicManager" || category == "AnalyticsManager" || category == "UIEventsManager";
      if (level >= engine::LogLevel::Warning && ours) problems.push_back(line);
    });
    engine::EngineOptions options;
    options.headless = true;
    engine = std::make_unique<engine::Engine>(options);
    InstallGameAssets(*engine, VELORIN_TEST_ASSETS);
    RegisterGameScenes(*engine);
    engine->CreateObject("Transitions")->AddComponent<TransitionManager>();
  }
  void TearDown() override {
    engine.reset();
    engine::Log::RemoveSink(logSink_);
    engine::Log::SetConsole(true);
  }

  std::unique_ptr<engine::Engine> engine;
  std::vector<std::string> problems;

 private:
  int logSink_ = 0;
};

TEST_F(ConfigurationSceneTest, MakesThePersistentManagersAndGoesOnToTheMenu) {
  engine->scenes().LoadScene(kConfigurationScene);
  engine->Step(kFrame);
  engine->Step(kFrame);
  EXPECT_EQ(engine->scenes().GetActiveScene().buildIndex, kMenuScene);

  ASSERT_NE(GameManager::instance, nullptr);
  ASSERT_NE(MusicManager::instance, nullptr);
  ASSERT_NE(AnalyticsManager::instance, nullptr);
  ASSERT_NE(UIEventsManager::instance, nullptr);
  const int persistent = engine->scenes().persistentHandle();
  for (engine::Component* c : std::vector<engine::Component*>{GameManager::instance, MusicManager::instance,
                                                              AnalyticsManager::instance, UIEventsManager::instance})
    EXPECT_EQ(c->gameObject()->sceneHandle(), persistent) << c->typeName();
  for (const std::string& p : problems) ADD_FAILURE() << p;
}

TEST_F(ConfigurationSceneTest, EveryModeHasItsRuleLines) {
  engine->scenes().LoadScene(kConfigurationScene);
  engine->Step(kFrame);
  ASSERT_NE(GameManager::instance, nullptr);
  for (GameMode mode : {GameMode::GHOST, GameMode::NORMAL, GameMode::HARD, GameMode::EXTREME}) {
    const GameModeData* data = GameManager::instance->GetGameModeData(mode);
    ASSERT_NE(data, nullptr) << ToString(mode);
    EXPECT_GE(data->rules.size(), 2u) << ToString(mode);
  }
}

}  // namespace
}  // namespace velorin
