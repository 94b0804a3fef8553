#pragma once
// The shipped configuration and menu scenes, reached as the start-up scene
// reaches them, with the flow fixture's recorders.

#include <string>

#include "../core/FlowFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/SettingsStore.h"
#include "game/GameAssets.h"
#include "game/ui/PlayWindowController.h"
#include "game/ui/UIEventsManager.h"

namespace velorin::test {

class MenuFixture : public FlowFixture {
 protected:
  void SetUp() override {
    FlowFixture::SetUp();
    InstallGameAssets(*engine, VELORIN_TEST_ASSETS);
    RegisterGameScenes(*engine);
    MakeTransitions();
    engine->scenes().LoadScene(kConfigurationScene);
    StepUntil([] { return PlayWindowController::instance != nullptr; }, 2);
    ASSERT_NE(PlayWindowController::instance, nullptr);
    engine->RunFor(3.1);  // the menu's fade-in; its buttons have started
    sounds.clear();
  }

  engine::GameObject* Named(const std::string& name) const {
    for (const auto& o : engine->objects())
      if (o->name() == name && !o->destroying()) return o.get();
    return nullptr;
  }
  void Press(const std::string& key, const std::string& sound = UIEventsManager::kDefaultClickSound) {
    UIEventsManager::instance->OnClickedUI(key, nullptr, sound);
  }
  PlayWindowController& window() const { return *PlayWindowController::instance; }
};

}  // namespace velorin::test
