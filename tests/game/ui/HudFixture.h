#pragma once
// The shipped HUD (templates/GameUI.json) on a 1920x1080 screen, with the
// shipped player in a small physics level, and pointer helpers for the
// touch controls.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "../GameTestFixture.h"
#include "engine/audio/AudioManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/core/Tags.h"
#include "engine/motion/AnimationSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/SceneAssets.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "game/GameSystems.h"
#include "game/GameTemplates.h"
#include "game/player/PlayerController.h"
#include "game/ui/GameUIManager.h"

namespace velorin::test {

inline constexpr float kFrameTime = 1.0f / 60.0f;

class HudFixture : public GameTestFixture {
 protected:
  void OnLogLine(const LogLine& line) override {
    if (line.level >= engine::LogLevel::Warning) warnings.push_back(line.category + ": " + line.message);
  }
  void SetUp() override {
    GameTestFixture::SetUp();
    engine::EngineOptions options;
    options.dataDir = dataDir;
    MakeEngine(options);
    engine->screen().width = 1920;
    engine->screen().height = 1080;
    InstallGameSystems(*engine, VELORIN_TEST_ASSETS, SilentAudio());
  }
  void TearDown() override {
    GameTestFixture::TearDown();
    engine::Layers::Reset();
    engine::Tags::Reset();
  }

  GameUIManager* SpawnHud() {
    engine::GameObject* o = engine::Instantiate(kGameUITemplate);
    EXPECT_NE(o, nullptr) << "the HUD template makes an object";
    hud = o ? o->GetComponent<GameUIManager>() : nullptr;
    EXPECT_NE(hud, nullptr);
    EXPECT_EQ(GameUIManager::instance, hud);
    Frames(1);
    return hud;
  }

  // A static box of the given layer.
  engine::BoxCollider* Box(const std::string& name, engine::Vec3 centre, engine::Vec3 size,
                           const std::string& layer = "Default") {
    engine::GameObject* o = engine->CreateObject(name);
    o->SetLayer(engine::Layers::NameToLayer(layer));
    o->transform()->SetPosition(centre);
    auto* box = o->AddComponent<engine::BoxCollider>();
    box->size = size;
    return box;
  }

  // The shipped player standing on a floor at the origin, facing +z, armed as a scene start does.
  PlayerController* SpawnPlayer() {
    Box("Floor", {0, -0.5f, 0}, {40, 1, 40});
    engine::GameObject* o = engine::Instantiate(kPlayerTemplate, nullptr, {0, 0.65f, 0}, engine::Quat(1, 0, 0, 0));
    EXPECT_NE(o, nullptr) << "the player template makes an object";
    PlayerController* p = o ? o->GetComponent<PlayerController>() : nullptr;
    EXPECT_NE(p, nullptr);
    if (p) {
      p->InitializeOnStartScene();
      Run(0.5);
    }
    return p;
  }

  // Whether a HUD element is on screen, by its field name.
  bool Shown(const std::string& field) const {
    std::optional<bool> shown = hud->IsShown(field);
    EXPECT_TRUE(shown.has_value()) << field << " is a HUD element";
    return shown.value_or(false);
  }

  // The centre of a UI object on the screen, in pixels.
  static engine::Vec2 CentreOf(engine::GameObject* o) {
    engine::Rect2D r = engine::ui::RectTransform::Of(o)->ScreenRect();
    return {r.x + r.width / 2, r.y + r.height / 2};
  }

  engine::ui::EventSystem& events() { return engine::ui::UISystem::Get(*engine).events(); }

  // A finger pressed at `from` and moved to `to` in `steps` moves, one frame each; it stays down.
  void DragHeld(int finger, engine::Vec2 from, engine::Vec2 to, int steps = 4) {
    events().InjectPointerDown(finger, from);
    Frames(1);
    for (int i = 1; i <= steps; ++i) {
      events().InjectPointerMove(finger, from + (to - from) * (float(i) / float(steps)));
      Frames(1);
    }
  }
  void Release(int finger, engine::Vec2 at) {
    events().InjectPointerUp(finger, at);
    Frames(1);
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine->Step(kFrameTime);
  }
  void Run(double seconds) { engine->RunFor(seconds, kFrameTime); }

  std::string dataDir;  // set before SetUp for a run that writes files
  GameUIManager* hud = nullptr;
  std::vector<std::string> warnings;
};

}  // namespace velorin::test
