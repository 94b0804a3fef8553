#pragma once
// An engine for the scene-flow tests: the nine build indices (empty, or with
// a gameplay controller in the gameplay ones), the UI with the game's terms
// and sprites, a silent audio manager with the game's sound bank, the
// transition screen built as the start-up scene authors it, and a recorder
// of log lines, scene loads and played sounds.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../GameTestFixture.h"
#include "engine/audio/AudioManager.h"
#include "engine/core/Engine.h"
#include "engine/motion/AnimationSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/text/Localization.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "game/GameScenes.h"
#include "game/audio/MusicManager.h"
#include "game/core/GameManager.h"
#include "game/core/TransitionManager.h"
#include "game/gameplay/GamePlayController.h"
#include "game/services/AnalyticsManager.h"

namespace velorin::test {

constexpr float kFrame = 1.0f / 60.0f;

class FlowFixture : public GameTestFixture {
 protected:
  void OnLogLine(const LogLine& line) override { lines.push_back(line); }
  void SetUp() override {
    GameTestFixture::SetUp();
    MakeEngine();
    engine->screen().width = 1280;
    engine->screen().height = 720;
    engine::InstallMotion(*engine);
    // As in the game: the configuration scene's items registry makes items with colliders.
    engine->AddSystem(std::make_unique<engine::PhysicsWorld>(*engine));
    ASSERT_TRUE(engine::ui::UISystem::Install(*engine, VELORIN_TEST_ASSETS));
    engine::Localization::Get(*engine).SetCurrentLanguage("English");
    audio = AddSilentAudio();
    audio->playRequested.AddListener([this](const engine::SoundRequest& r) { sounds.push_back(r.group); });
    engine->scenes().sceneLoaded.AddListener(
        [this](engine::Scene s, engine::LoadSceneMode) { loadedScenes.push_back(s.buildIndex); });
    for (int i = 0; i <= kGameOverScene; ++i)
      engine->scenes().Register(i, "Scene" + std::to_string(i), [this, i](engine::Scene&) {
        if (i >= kNeighbourhoodScene) {
          engine::GameObject* o = engine->CreateObject("GameplayController");
          o->SetActive(false);
          auto* c = o->AddComponent<GamePlayController>();
          c->scene = GameScene(i - 2);
          o->SetActive(true);
        }
        if (populate[i]) populate[i]();
        return true;
      });
  }

  // A persistent object with the component, awoken after `prepare` has set its fields.
  template <typename T>
  T& Make(const std::function<void(T&)>& prepare = {}) {
    engine::GameObject* o = engine->CreateObject(T().typeName());
    o->SetActive(false);
    T* c = o->AddComponent<T>();
    if (prepare) prepare(*c);
    o->SetActive(true);
    engine->DontDestroyOnLoad(o);
    return *c;
  }

  engine::ui::RectTransform* Rect(const std::string& name, engine::Component* parent) {
    engine::GameObject* o = engine->CreateObject(name, parent ? parent->transform() : nullptr);
    auto* rt = engine::ui::RectTransform::Of(o);
    rt->Stretch();
    return rt;
  }

  // The transition screen: a canvas with a black image, a content group with
  // the message and the lives panel, as the start-up scene has it.
  TransitionManager& MakeTransitions() {
    engine::GameObject* root = engine->CreateObject("TransitionManager");
    root->SetActive(false);
    engine::ui::RectTransform::Of(root);
    root->AddComponent<engine::ui::Canvas>()->SetSortOrder(100);
    auto* background = Rect("FadeBackground", root->transform())->gameObject()->AddComponent<engine::ui::Image>();
    background->color = engine::Color(0, 0, 0, 0);
    auto* contentRect = Rect("FadeContent", root->transform());
    auto* content = contentRect->gameObject()->AddComponent<engine::ui::CanvasGroup>();
    content->alpha = 0;
    auto* message = Rect("GameplayMessage", contentRect)->gameObject()->AddComponent<engine::ui::Text>();
    message->gameObject()->SetActive(false);
    auto* livesRect = Rect("LifesLeftMessage", contentRect);
    auto* lives = livesRect->gameObject()->AddComponent<engine::ui::CanvasGroup>();
    livesRect->gameObject()->SetActive(false);
    auto* livesText = Rect("Count", livesRect)->gameObject()->AddComponent<engine::ui::Text>();
    auto* t = root->AddComponent<TransitionManager>();
    t->fadeBackground = background;
    t->fadeContent = content;
    t->gameplayMessage = message;
    t->lifesLeftMessage = lives;
    t->lifesText = livesText;
    t->logEnabled = true;
    root->SetActive(true);
    return *t;
  }

  // The persistent managers of the configuration scene that the flow needs.
  GameManager& MakeManagers() {
    Make<AnalyticsManager>();
    Make<MusicManager>();
    return Make<GameManager>();
  }

  // Steps until `done` holds or `limit` seconds of game time pass; returns the time it took.
  double StepUntil(const std::function<bool()>& done, double limit = 30) {
    double start = engine->clock().time;
    while (!done() && engine->clock().time - start < limit) engine->Step(kFrame);
    return engine->clock().time - start;
  }

  // Steps through a whole transition until the screen is clear again.
  void FinishTransition() {
    StepUntil([this] { return TransitionManager::instance && !TransitionManager::instance->loading; });
  }

  int CountLines(const std::string& prefix) const {
    int n = 0;
    for (const LogLine& l : lines)
      if (l.message.rfind(prefix, 0) == 0) ++n;
    return n;
  }
  bool Logged(engine::LogLevel level, const std::string& prefix) const {
    for (const LogLine& l : lines)
      if (l.level == level && l.message.rfind(prefix, 0) == 0) return true;
    return false;
  }
  std::vector<std::string> Warnings() const {
    std::vector<std::string> out;
    for (const LogLine& l : lines)
      if (l.level >= engine::LogLevel::Warning) out.push_back(l.category + ": " + l.message);
    return out;
  }

  static std::string Tr(const std::string& key) { return engine::Localization::current()->Translate(key); }

  engine::AudioManager* audio = nullptr;
  std::function<void()> populate[kGameOverScene + 1];
  std::vector<LogLine> lines;
  std::vector<int> loadedScenes;
  std::vector<std::string> sounds;
};

}  // namespace velorin::test
