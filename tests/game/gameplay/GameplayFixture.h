#pragma once
// An engine with the nine build indices, a silent audio manager, the
// persistent managers a gameplay scene talks to (transitions, game manager,
// analytics) and a way to fill the scene under test.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "../GameTestFixture.h"
#include "engine/audio/AudioManager.h"
#include "engine/core/Engine.h"
#include "engine/motion/AnimationSystem.h"
#include "engine/motion/TimelinePlayer.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/GameAssets.h"
#include "game/core/GameManager.h"
#include "game/core/TransitionManager.h"
#include "game/gameplay/GamePlayController.h"
#include "game/services/AnalyticsManager.h"
#include "game/world/PuzleItemData.h"

namespace velorin::test {

inline constexpr float kFrame = 1.0f / 60.0f;

// A controller that writes the hooks the base calls on itself into a
// journal kept outside it, so it can be read after the scene is gone.
class RecordingController : public GamePlayController {
 public:
  std::vector<std::string>* journal = nullptr;

  void Note(const std::string& call) {
    if (journal) journal->push_back(call);
  }
  void OnUsePuzleItem(PuzleName puzle, bool completeOnInitialize) override {
    Note(engine::Str("use ", ToString(puzle), completeOnInitialize ? " replay" : ""));
    GamePlayController::OnUsePuzleItem(puzle, completeOnInitialize);
  }
  using GamePlayController::OnUsePuzleItem;
  void OnShowMapSelection() override {
    Note("map");
    GamePlayController::OnShowMapSelection();
  }
  void OnFinalizeGameplay() override {
    Note("finalize");
    GamePlayController::OnFinalizeGameplay();
  }
  void AfterLeaveCutScene() override {
    Note("after leave");
    GamePlayController::AfterLeaveCutScene();
  }
  void AfterEnterCutScene() override {
    Note("after enter");
    GamePlayController::AfterEnterCutScene();
  }
};

class GameplayFixture : public GameTestFixture {
 protected:
  void OnLogLine(const LogLine& line) override {
    if (line.level >= engine::LogLevel::Warning) warnings.push_back(line.message);
  }
  void SetUp() override {
    GameTestFixture::SetUp();
    MakeEngine();
    engine::InstallMotion(*engine);
    for (int i = 0; i <= 8; ++i)
      engine->scenes().Register(i, "Scene" + std::to_string(i), [this, i](engine::Scene&) {
        if (populate[i]) populate[i]();
        return true;
      });
    audio = AddSilentAudio();
    transitions = &Persistent<TransitionManager>();
    game = &Persistent<GameManager>();
    analytics = &Persistent<AnalyticsManager>();
  }

  // Physics and the game's types and templates: for scenes with the real
  // player and real items.
  void InstallGameWorld() {
    engine->AddSystem(std::make_unique<engine::PhysicsWorld>(*engine));
    InstallGameAssets(*engine, VELORIN_TEST_ASSETS);
  }

  template <typename T>
  T& Persistent() {
    engine::GameObject* o = engine->CreateObject(T().typeName());
    T* c = o->AddComponent<T>();
    engine->DontDestroyOnLoad(o);
    return *c;
  }

  // Loads a build index whose scene holds a controller of type T (after
  // `prepare` has set it up, before it wakes) and returns the controller.
  // The load goes through the transitions and the game manager as in the
  // game, so the controller has been initialised when this returns.
  template <typename T = RecordingController>
  T& LoadScene(int buildIndex, const std::function<void(std::type_identity_t<T>&)>& prepare = {}) {
    T* made = nullptr;
    populate[buildIndex] = [&] {
      engine::GameObject* o = engine->CreateObject("GameplayController");
      o->SetActive(false);
      made = o->AddComponent<T>();
      made->scene = GameScene(buildIndex - 2);
      if constexpr (std::is_base_of_v<RecordingController, T>) made->journal = &calls;
      if (prepare) prepare(*made);
      o->SetActive(true);
    };
    engine->scenes().LoadScene(buildIndex);
    engine->Step(kFrame);
    populate[buildIndex] = nullptr;
    EXPECT_NE(made, nullptr);
    return *made;
  }

  // An inactive timeline object of `seconds` whose clip moves `animated` along x from 0 to 1.
  engine::TimelinePlayer* MakeTimeline(float seconds, engine::Transform* animated = nullptr) {
    engine::GameObject* o = engine->CreateObject("CutScene");
    o->SetActive(false);
    auto* timeline = o->AddComponent<engine::TimelinePlayer>();
    if (!animated) animated = engine->CreateObject("Animated")->transform();
    engine::AnimationTrack track;
    track.target = animated;
    engine::TimelineClip clip;
    clip.clip.name = "Move";
    engine::ClipCurve curve;
    curve.property = engine::ClipProperty::PositionX;
    curve.curve.AddKey(0, 0);
    curve.curve.AddKey(seconds, 1);
    clip.clip.curves.push_back(curve);
    track.clips.push_back(clip);
    timeline->timeline.animationTracks.push_back(track);
    return timeline;
  }

  // The rope from its template, starting in `scene` at `at`: in the world,
  // or in the local space of the item holder `holderID`.
  static PuzleItemData Rope(GameScene scene, engine::Vec3 at, int holderID = -1) {
    PuzleItemData rope;
    rope.name = PuzleItemName::ROPE;
    rope.puzleItemPrefab = "templates/items/Rope.json";
    PuzleItemLocationByScene start;
    start.scene = scene;
    start.holderID = holderID;
    start.startLocation.position = at;
    rope.locations.push_back(start);
    return rope;
  }

  // Steps until `done` holds or `limit` seconds pass; returns the game time it took.
  double StepUntil(const std::function<bool()>& done, double limit = 30) {
    double start = engine->clock().time;
    while (!done() && engine->clock().time - start < limit) engine->Step(kFrame);
    return engine->clock().time - start;
  }

  engine::AudioManager* audio = nullptr;
  TransitionManager* transitions = nullptr;
  GameManager* game = nullptr;
  AnalyticsManager* analytics = nullptr;
  int Count(const std::string& call) const { return int(std::count(calls.begin(), calls.end(), call)); }

  std::vector<std::string> warnings;
  std::vector<std::string> calls;  // what recording controllers were told
  std::function<void()> populate[9];
};

}  // namespace velorin::test
