/*
 * Loads the shipped configuration scene from the test assets and checks what it leaves behind. One
 * step builds the scene and its managers, the next goes on to the menu, where the managers must
 * still be alive. Log lines at warning level or above that concern this scene or its managers are
 * gathered as they arrive and turned into failures at the end of the first test.
 */
#include <gtest/gtest.h>

#include "../GameTestFixture.h"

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
class ConfigurationSceneTest : public test::GameTestFixture {
 protected:
  void OnLogLine(const test::LogLine& l) override {
    // The configuration scene's own faults and its managers' warnings (the menu after it has its own tests).
    const std::string& category = l.category;
    // Category and message are joined first, so the scene's file name is found in either part.
    const std::string line = category + ": " + l.message;
    const bool ours = line.find("Configuration.json") != std::string::npos || category == "GameManager" ||
                      category == "MusicManager" || category == "AnalyticsManager" || category == "UIEventsManager";
    if (l.level >= engine::LogLevel::Warning && ours) problems.push_back(line);
  }
  void SetUp() override {
    GameTestFixture::SetUp();
    MakeEngine();
    InstallGameAssets(*engine, VELORIN_TEST_ASSETS);
    RegisterGameScenes(*engine);
    engine->CreateObject("Transitions")->AddComponent<TransitionManager>();
  }
  std::vector<std::string> problems;
};

TEST_F(ConfigurationSceneTest, MakesThePersistentManagersAndGoesOnToTheMenu) {
  engine->scenes().LoadScene(kConfigurationScene);
  // The first step carries out the load; the second lets the scene move on, so a manager that died
  // with it would be missing below.
  engine->Step(kFrame);
  engine->Step(kFrame);
  EXPECT_EQ(engine->scenes().GetActiveScene().buildIndex, kMenuScene);

  ASSERT_NE(GameManager::instance, nullptr);
  ASSERT_NE(MusicManager::instance, nullptr);
  ASSERT_NE(AnalyticsManager::instance, nullptr);
  ASSERT_NE(UIEventsManager::instance, nullptr);
  const int persistent = engine->scenes().persistentHandle();
  // Being alive is not enough: the objects must sit in the persistent scene, or a later load could
  // take them away.
  for (engine::Component* c : std::vector<engine::Component*>{GameManager::instance, MusicManager::instance,
                                                              AnalyticsManager::instance, UIEventsManager::instance})
    EXPECT_EQ(c->gameObject()->sceneHandle(), persistent) << c->typeName();
  for (const std::string& p : problems) ADD_FAILURE() << p;
}

TEST_F(ConfigurationSceneTest, EveryModeHasItsRuleLines) {
  engine->scenes().LoadScene(kConfigurationScene);
  // One step is enough here: the managers exist once the scene is built, before the menu follows.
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
