/*
 * Checks that a setting changed through GameManager really arrives in the renderer and in the
 * mixed sound. The fixture builds an engine without a display, with a render system and an audio
 * manager that mixes without playing aloud. MakeManager then adds GameManager and SettingsApplier
 * on one object. A stored setting has to be written before that call, since the renderer is read
 * straight after it. The volume test instead captures the output and looks at its loudest sample.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "engine/audio/AudioManager.h"
#include "engine/core/Engine.h"
#include "engine/core/SettingsStore.h"
#include "engine/render/RenderSystem.h"
#include "game/core/GameManager.h"
#include "game/core/SettingsApplier.h"

namespace velorin {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Takes the absolute value, so a wave's negative half counts as well: -0.5 and 0.25 give 0.5. An
// empty capture gives 0.
double Peak(const std::vector<float>& samples) {
  double peak = 0;
  for (float s : samples) peak = std::max(peak, double(std::fabs(s)));
  return peak;
}

// The game manager with its settings listener, a renderer without a display
// and an in-memory mixer with the game's sounds.
class SettingsApplierTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetConsole(false);
    engine::EngineOptions options;
    options.headless = true;
    engine = std::make_unique<engine::Engine>(options);
    render = engine->AddSystem(std::make_unique<engine::RenderSystem>(*engine));
    engine::AudioOptions a;
    a.libraryPath = std::string(VELORIN_TEST_ASSETS) + "/audio/sounds.json";
    a.silent = true;
    a.mixSilently = true;  // the test listens to the output
    a.sampleRate = 8000;
    audio = engine->AddSystem(std::make_unique<engine::AudioManager>(*engine, a));
  }
  void TearDown() override {
    // The engine goes first, so that whatever it logs while shutting down stays off the console.
    engine.reset();
    engine::Log::SetConsole(true);
  }
  GameManager& MakeManager() {
    engine::GameObject* o = engine->CreateObject("GameManager");
    // The object stays inactive until both components are on it, so neither starts before the
    // other is there.
    o->SetActive(false);
    GameManager* gm = o->AddComponent<GameManager>();
    o->AddComponent<SettingsApplier>();
    o->SetActive(true);
    return *gm;
  }
  // The mixer's loudest sample over a quarter of a second.
  double Heard() {
    audio->StartCapture();
    engine->RunFor(0.25, kFrame);
    return Peak(audio->TakeCapture());
  }

  std::unique_ptr<engine::Engine> engine;
  // Both systems belong to the engine; these pointers are of no use after TearDown resets it.
  engine::RenderSystem* render = nullptr;
  engine::AudioManager* audio = nullptr;
};

TEST_F(SettingsApplierTest, TheRendererTakesTheStoredQualityAtStartAndEachChange) {
  engine->settings().SetInt(GameManager::graphicsQualityKey, 0);
  GameManager& gm = MakeManager();
  EXPECT_EQ(render->qualityLevel(), 0) << "the stored level, on the first frame";
  gm.SetSettingsValue(CheckBoxType::GRAPHICS_QUALITY, 1);
  EXPECT_EQ(render->qualityLevel(), 1);
  EXPECT_EQ(render->quality().shadowMapSize, render->qualityLevelAt(1).shadowMapSize);
}

TEST_F(SettingsApplierTest, AVolumeOfZeroSilencesItsBusInTheMixer) {
  GameManager& gm = MakeManager();
  struct Case {
    SliderType type;
    std::function<void()> play;
  };
  const Case cases[] = {
      {SliderType::SOUND, [&] { audio->PlaySound2D("click_switch"); }},
      {SliderType::MUSIC, [&] { audio->playlistController().StartPlaylist("Menu"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(ToString(c.type)));
    // Sounds and playlist are both stopped, so what is heard comes only from this row's bus and
    // not from the row before.
    audio->StopAllSounds();
    audio->playlistController().Stop();
    gm.SetSettingsValue(c.type, 0.0f);
    c.play();
    // Compared exactly: at volume 0 not even a faint remainder may pass.
    EXPECT_EQ(Heard(), 0.0) << "nothing reaches the output at 0";
    gm.SetSettingsValue(c.type, 0.5f);
    // Started again because a short click from the silent round may already be over.
    c.play();
    EXPECT_GT(Heard(), 0.01) << "heard again at 0.5";
  }
}

}  // namespace
}  // namespace velorin
