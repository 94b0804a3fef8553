#pragma once
// World objects in a small physics level without the player: a stand-in
// body that carries what a test says and aims where it says, a stand-in
// gameplay host that records the items used, and recorders for the noises
// and messages the objects raise on the event hub.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../player/PlayerFixture.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "game/core/GameEvents.h"
#include "game/core/GameplayHost.h"
#include "game/world/PlayerBody.h"

namespace velorin::test {

class BodyDouble : public PlayerBody {
 public:
  BodyDouble() { ClaimBody(); }
  ~BodyDouble() { ReleaseBody(); }
  BodyDouble(const BodyDouble&) = delete;
  BodyDouble& operator=(const BodyDouble&) = delete;

  PuzleItemName carried = PuzleItemName::NONE;
  AimedSurface aimed;
  bool onLadder = false;

  engine::Vec3 BodyPosition() const override { return engine::Vec3(0); }
  bool IsHolding(const PuzleItemBehaviour*) const override { return false; }
  void TakeItem(PuzleItemBehaviour*) override {}
  void PlayStepSoundBySurface(float) override {}
  void LeaveLadder() override { onLadder = false; }
  void SetOnLadder(bool on) override { onLadder = on; }
  PuzleItemName CarriedItemName() const override { return carried; }
  AimedSurface LastAimedSurface() const override { return aimed; }
};

class HostDouble : public GameplayHost {
 public:
  HostDouble() { ClaimGameplayHost(); }
  ~HostDouble() { ReleaseGameplayHost(); }
  HostDouble(const HostDouble&) = delete;
  HostDouble& operator=(const HostDouble&) = delete;

  std::vector<PuzleItemName> used;

  void OnInitializeGameplay() override {}
  void OnStartTutorial() override {}
  void OnFinishTutorial() override {}
  void OnFinishSceneTutorial() override {}
  void OnCloseGameplayScene() override {}
  void OnStartGetAttacked() override {}
  void OnGetCatched() override {}
  GameplayState gameplayState() const override { return GameplayState::Playing; }
  void OnUsePuzleItem(PuzleItemName item) override { used.push_back(item); }
};

class WorldFixture : public PlayerFixture {
 protected:
  void SetUp() override {
    PlayerFixture::SetUp();
    GameEvents& events = GameEvents::Of(*engine);
    events.noiseMade.AddListener([this](const NoiseEvent& n) { noises.push_back(n); });
    events.messageRequested.AddListener([this](const MessageRequest& m) { messages.push_back(m); });
  }

  // An inactive object with a box collider; add the component, set it up, then Wake.
  engine::GameObject* Part(const std::string& name, engine::Vec3 at, engine::Transform* parent = nullptr) {
    engine::GameObject* o = engine->CreateObject(name, parent);
    o->SetActive(false);
    o->transform()->SetLocalPosition(at);
    o->AddComponent<engine::BoxCollider>()->size = {0.9f, 2.1f, 0.05f};
    return o;
  }
  template <typename T>
  T* Wake(T* c) {
    c->gameObject()->SetActive(true);
    return c;
  }
  int Count(const std::string& group) const { return SoundCount(group); }

  BodyDouble body;
  HostDouble host;
  std::vector<NoiseEvent> noises;
  std::vector<MessageRequest> messages;
};

}  // namespace velorin::test
