#pragma once
// The shipped player template in a small physics level: an engine with
// physics, motion and a silent audio manager, the game's types and layers,
// a floor, and recorders for the sounds played and the noises Rod hears.

#include <gtest/gtest.h>

#include <memory>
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
#include "game/GameAssets.h"
#include "game/GameSystems.h"
#include "game/GameTemplates.h"
#include "game/antagonist/RodBehaviour.h"
#include "game/player/PlayerController.h"

namespace velorin::test {

inline constexpr float kStep = 1.0f / 60.0f;

// Rod as a test double: it records every noise and answers the player's
// questions from its fields.
class RodDouble : public RodBehaviour {
 public:
  struct Noise {
    engine::Vec3 position;
    float distance;
    std::string tag;
  };
  std::vector<Noise> noises;
  bool inFov = false;
  int sawHiding = 0;
  std::vector<WayPointsZoneBehaviour*> zones;  // the player's zone changes

  void AddNoise(engine::Vec3 position, float distance, const std::string& tag) override {
    noises.push_back({position, distance, tag});
  }
  bool PlayerInFOV() const override { return inFov; }
  void OnPlayerChangedZone(WayPointsZoneBehaviour* zone) override { zones.push_back(zone); }
  void OnSawPlayerHidding() override {
    ++sawHiding;
    sawPlayerHiding = true;
  }
};

class PlayerFixture : public GameTestFixture {
 protected:
  void OnLogLine(const LogLine& line) override {
    if (line.level >= engine::LogLevel::Warning) warnings.push_back(line.category + ": " + line.message);
  }
  void SetUp() override {
    GameTestFixture::SetUp();
    MakeGameEngine();
  }
  // A fresh engine with the game's systems (also for a test that compares runs).
  void MakeGameEngine() {
    MakeEngine();
    audio = InstallGameSystems(*engine, VELORIN_TEST_ASSETS, SilentAudio()).audio;
    audio->playRequested.AddListener([this](const engine::SoundRequest& r) { sounds.push_back(r); });
  }
  void TearDown() override {
    GameTestFixture::TearDown();
    engine::Layers::Reset();
    engine::Tags::Reset();
  }

  // A static box; its tag is its surface.
  engine::BoxCollider* Box(const std::string& name, engine::Vec3 centre, engine::Vec3 size,
                           const std::string& tag = "Untagged") {
    engine::GameObject* o = engine->CreateObject(name);
    o->SetTag(tag);
    o->transform()->SetPosition(centre);
    auto* box = o->AddComponent<engine::BoxCollider>();
    box->size = size;
    return box;
  }
  engine::BoxCollider* Floor(const std::string& tag) { return Box("Floor", {0, -0.5f, 0}, {40, 1, 40}, tag); }

  // The player from its template, standing at `at` (the capsule's middle), armed as a scene start does.
  PlayerController* SpawnPlayer(engine::Vec3 at = {0, 0.65f, 0}) {
    engine::GameObject* o = engine::Instantiate(kPlayerTemplate, nullptr, at, engine::Quat(1, 0, 0, 0));
    EXPECT_NE(o, nullptr) << "the player template makes an object";
    PlayerController* p = o ? o->GetComponent<PlayerController>() : nullptr;
    EXPECT_NE(p, nullptr);
    if (p) {
      p->InitializeOnStartScene();
      Settle();
    }
    return p;
  }

  RodDouble* SpawnRod(engine::Vec3 at) {
    engine::GameObject* o = engine->CreateObject("Rod");
    o->SetTag("Rod");
    o->transform()->SetPosition(at);
    auto* rod = o->AddComponent<RodDouble>();
    engine::GameObject* eyes = engine->CreateObject("RodEyes", o->transform());
    eyes->transform()->SetLocalPosition({0, 1.7f, 0});
    rod->eyesTrans = eyes->transform();
    return rod;
  }

  // Lets the capsule land on the floor.
  void Settle() { Run(0.5); }
  void Run(double seconds) { engine->RunFor(seconds, kStep); }

  int SoundCount(const std::string& group) const {
    int n = 0;
    for (const auto& s : sounds)
      if (s.group == group) ++n;
    return n;
  }

  engine::AudioManager* audio = nullptr;
  std::vector<engine::SoundRequest> sounds;
  std::vector<std::string> warnings;
};

}  // namespace velorin::test
