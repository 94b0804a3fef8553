// The same seed lays out the same game whatever is only seen or heard: the
// graphics quality (particles emit more or less) and the sound (clips and
// pitches drawn or not) must not move an item or change a gameplay draw.

#include <gtest/gtest.h>

#include "../GameTestFixture.h"

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioManager.h"
#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/RenderSystem.h"
#include "game/GameAssets.h"
#include "game/world/InteractableItemsManager.h"
#include "game/world/ItemHolderBehaviour.h"

namespace velorin {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr std::uint64_t kSeed = 1234;

struct RunSetup {
  int quality;
  bool sound;
};

struct RunOutcome {
  std::vector<engine::Vec3> itemPlaces;  // where each item was drawn to lie
  std::vector<int> gameplayDraws;        // what the gameplay stream gives next
  int particles = 0;                     // proof that the visual side did differ
  int sounds = 0;                        // and the audio side
};

// Items with several places each, so placement is a real draw.
PuzleItemData ItemWithPlaces(PuzleItemName name, int places) {
  PuzleItemData d;
  d.name = name;
  d.puzleItemPrefab = "templates/items/Rope.json";
  for (int i = 0; i < places; ++i) {
    PuzleItemLocationByScene at;
    at.scene = GameScene::BARRIO;
    at.startLocation.position = {float(i), 0.5f, float(name == PuzleItemName::ROPE ? 0 : 4)};
    d.locations.push_back(at);
  }
  return d;
}

RunOutcome Play(RunSetup setup) {
  engine::EngineOptions options;
  options.headless = true;
  options.seed = kSeed;
  engine::Engine e(options);
  e.AddSystem(std::make_unique<engine::PhysicsWorld>(e));
  InstallGameAssets(e, VELORIN_TEST_ASSETS);
  auto* render = e.AddSystem(std::make_unique<engine::RenderSystem>(e));
  render->SetQualityLevel(setup.quality);
  engine::AudioManager* audio = nullptr;
  if (setup.sound) {
    audio = e.AddSystem(std::make_unique<engine::AudioManager>(e, test::SilentAudio()));
  }
  auto* sparks = e.CreateObject("Sparks")->AddComponent<engine::ParticleEmitter>();
  sparks->rate = 200;
  sparks->radius = 0.5f;
  auto* items = e.CreateObject("Items")->AddComponent<InteractableItemsManager>();
  items->puzleItems = {ItemWithPlaces(PuzleItemName::ROPE, 5), ItemWithPlaces(PuzleItemName::MAP, 7)};

  RunOutcome out;
  // A second of play before the items are laid out, as the menu and the arrival are.
  for (int frame = 0; frame < 60; ++frame) {
    if (audio && audio->PlaySound2D("grass_step")) ++out.sounds;
    e.Step(kFrame);
  }
  items->Initialize(GameScene::BARRIO, {}, true);
  for (const PuzleItemData& d : items->puzleItems) out.itemPlaces.push_back(d.sceneLocation.startLocation.position);
  e.RunFor(0.5);
  for (int i = 0; i < 8; ++i) out.gameplayDraws.push_back(e.random(engine::RandomStream::Gameplay).Range(0, 1000000));
  out.particles = sparks->particleCount();
  return out;
}

TEST(RandomStreams, TheSameSeedPlacesEveryItemAndDrawsTheSameAtAnyQualityWithSoundOnOrOff) {
  const RunOutcome reference = Play({0, true});
  ASSERT_EQ(reference.itemPlaces.size(), 2u);
  for (RunSetup setup : {RunSetup{2, true}, RunSetup{0, false}, RunSetup{2, false}}) {
    SCOPED_TRACE(engine::Str("quality ", setup.quality, setup.sound ? ", sound on" : ", sound off"));
    RunOutcome run = Play(setup);
    ASSERT_EQ(run.itemPlaces.size(), reference.itemPlaces.size());
    for (std::size_t i = 0; i < run.itemPlaces.size(); ++i) {
      EXPECT_EQ(run.itemPlaces[i].x, reference.itemPlaces[i].x) << "item " << i;
      EXPECT_EQ(run.itemPlaces[i].z, reference.itemPlaces[i].z) << "item " << i;
    }
    EXPECT_EQ(run.gameplayDraws, reference.gameplayDraws);
    if (setup.quality != 0) {
      EXPECT_NE(run.particles, reference.particles) << "the quality must change the particles";
    }
    if (!setup.sound) {
      EXPECT_EQ(run.sounds, 0);
    }
  }
  EXPECT_GT(reference.sounds, 0);
}

}  // namespace
}  // namespace velorin
