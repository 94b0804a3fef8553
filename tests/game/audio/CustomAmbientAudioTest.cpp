/*
 * Checks how an ambient sound fades as the player enters and leaves an area and its child zone.
 * Entries and exits are reported by direct calls, which change the area's weighted count; the
 * count decides when to fade in or out, and stepping the engine moves the volume. The tests follow
 * the state, the volume of the area's own sound instance and the list of requested groups, which
 * together show whether one instance was kept or a second one started.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../GameTestFixture.h"
#include "engine/audio/AudioManager.h"
#include "engine/core/Engine.h"
#include "game/audio/CustomAmbientAudio.h"
#include "game/audio/CustomAmbientAudioZone.h"

namespace velorin {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr const char* kGroup = "ambient_street";
using State = CustomAmbientAudio::AmbientSoundState;

// An area with its own volume and one child zone, on the game's sound bank.
class CustomAmbientAudioTest : public test::GameTestFixture {
 protected:
  // The porch is made a child of the area before the first step, since the area links its child
  // zones when the scene starts.
  void SetUp() override {
    GameTestFixture::SetUp();
    MakeEngine();
    audio = AddSilentAudio();
    audio->playRequested.AddListener([this](const engine::SoundRequest& r) { played.push_back(r.group); });
    area = MakeArea("Street");
    zone = engine->CreateObject("Porch", area->transform())->AddComponent<CustomAmbientAudioZone>();
    engine->Step(kFrame);
  }
  // Fading in takes 2 s and fading out 1 s. The run times in the tests rest on these values: half
  // volume comes after 1 s going in and after 0.5 s going out.
  CustomAmbientAudio* MakeArea(const std::string& name) {
    auto* a = engine->CreateObject(name)->AddComponent<CustomAmbientAudio>();
    a->ambient_sound_name = kGroup;
    a->fadeInTime = 2;
    a->fadeOutTime = 1;
    return a;
  }
  float Volume(const CustomAmbientAudio& a) const { return audio->SoundVolume(a.currentSound); }

  engine::AudioManager* audio = nullptr;
  CustomAmbientAudio* area = nullptr;
  CustomAmbientAudioZone* zone = nullptr;
  std::vector<std::string> played;
};

TEST_F(CustomAmbientAudioTest, TheAreaFillsInItsZonesWhenTheSceneStarts) {
  EXPECT_EQ(zone->main.get(), area);
  EXPECT_EQ(area->state(), State::NONE);
}

// The count runs 2, 3, 2, 0: the area adds 2, the zone adds 1 and takes it back, and leaving the
// area removes its 2. Any count above zero keeps the sound on.
TEST_F(CustomAmbientAudioTest, TheAreaCountsTwiceAndAZoneOnceAndFadesOutOnlyAtZero) {
  const float full = audio->GroupVolume(kGroup);
  ASSERT_GT(full, 0.0f);
  area->OnAreaEnter("Player");
  EXPECT_EQ(area->zoneCount(), 2);
  EXPECT_EQ(area->state(), State::FADE_IN);
  EXPECT_EQ(played, std::vector<std::string>{kGroup});
  EXPECT_EQ(Volume(*area), 0.0f) << "heard from silence";
  engine->RunFor(1.0, kFrame);
  EXPECT_NEAR(Volume(*area), full / 2, 0.02f);

  zone->OnZoneEnter("Jugador");
  EXPECT_EQ(area->zoneCount(), 3);
  // Together with the first second this makes 2.05 s, three frames past the end of the fade, which
  // leaves room for rounding in the steps.
  engine->RunFor(1.05, kFrame);
  EXPECT_EQ(area->state(), State::PLAYING);
  EXPECT_EQ(Volume(*area), full);

  zone->OnZoneExit("Jugador");
  EXPECT_EQ(area->zoneCount(), 2);
  // Longer than the 1 s fade-out, so a fade wrongly begun when the zone was left would have ended
  // the sound by now.
  engine->RunFor(2.05, kFrame);
  EXPECT_EQ(area->state(), State::PLAYING);
  EXPECT_TRUE(audio->IsPlaying(area->currentSound));
  EXPECT_EQ(played.size(), 1u) << "still the one instance";

  area->OnAreaExit("Player");
  EXPECT_EQ(area->zoneCount(), 0);
  EXPECT_EQ(area->state(), State::FADE_OUT);
  engine->RunFor(0.5, kFrame);
  EXPECT_NEAR(Volume(*area), full / 2, 0.02f);
  engine->RunFor(0.55, kFrame);
  EXPECT_EQ(area->state(), State::NONE);
  EXPECT_EQ(audio->PlayingCount(kGroup), 0) << "stopped at the end of the fade-out";
}

// The first fade-out is broken off halfway, with 0.5 s still to go. The same instance must then
// rise from its present volume, without a new request or a jump to silence.
TEST_F(CustomAmbientAudioTest, EnteringDuringTheFadeOutFadesTheSameSoundBackIn) {
  area->OnAreaEnter("Player");
  engine->RunFor(2.05, kFrame);
  const engine::SoundHandle sound = area->currentSound;
  area->OnAreaExit("Player");
  engine->RunFor(0.5, kFrame);
  const float halfway = Volume(*area);

  area->OnAreaEnter("Player");
  EXPECT_EQ(area->state(), State::FADE_IN);
  EXPECT_EQ(area->currentSound, sound);
  engine->Step(kFrame);
  EXPECT_GT(Volume(*area), halfway) << "from where it was";
  // Runs past the moment when the old fade-out would have ended, but not to the end of the new 2 s
  // fade-in, so the state must still be FADE_IN.
  engine->RunFor(1.0, kFrame);
  EXPECT_EQ(area->state(), State::FADE_IN) << "the overtaken fade-out's end does nothing";
  EXPECT_TRUE(audio->IsPlaying(sound));
  EXPECT_EQ(audio->PlayingCount(kGroup), 1);
  EXPECT_EQ(played.size(), 1u);
  engine->RunFor(1.1, kFrame);
  EXPECT_EQ(area->state(), State::PLAYING);
}

// The group is already playing for the first area, so the second gets no instance. Without one it
// never passes from FADE_IN to PLAYING, and leaving it does not stop the sound that belongs to the
// first.
TEST_F(CustomAmbientAudioTest, ASecondAreaWithTheSameSoundOnlyChangesItsState) {
  CustomAmbientAudio* other = MakeArea("Garden");
  engine->Step(kFrame);
  area->OnAreaEnter("Player");
  other->OnAreaEnter("Player");
  EXPECT_FALSE(other->currentSound);
  EXPECT_EQ(other->state(), State::FADE_IN);
  // Longer than the 2 s fade-in, so the first area has reached PLAYING while the second has had
  // time enough and still has not.
  engine->RunFor(3, kFrame);
  EXPECT_EQ(other->state(), State::FADE_IN) << "nothing of its own to finish fading";
  EXPECT_EQ(area->state(), State::PLAYING);
  other->OnAreaExit("Player");
  EXPECT_EQ(other->state(), State::FADE_OUT);
  engine->RunFor(2, kFrame);
  EXPECT_EQ(audio->PlayingCount(kGroup), 1);
  EXPECT_EQ(played.size(), 1u);
}

TEST_F(CustomAmbientAudioTest, OnlyThePlayersTagsCount) {
  struct Case {
    const char* tag;
    bool childZone;
    int weight;
  };
  // Each tag counts in one place only: Player weighs 2 on the area itself and Jugador 1 on a child
  // zone. Swapped, both weigh 0.
  for (const Case& c : std::vector<Case>{{"Player", false, 2},
                                         {"Jugador", true, 1},
                                         {"Jugador", false, 0},
                                         {"Player", true, 0},
                                         {"Rod", false, 0},
                                         {"Untagged", true, 0}})
    EXPECT_EQ(CustomAmbientAudio::VolumeWeight(c.tag, c.childZone), c.weight) << c.tag << " " << c.childZone;

  // Sends the same refusals through the real entry calls: a foreign tag on the area, and the
  // area's own tag on the zone. Neither may change the count or request a sound.
  area->OnAreaEnter("Rod");
  zone->OnZoneEnter("Player");
  EXPECT_EQ(area->zoneCount(), 0);
  EXPECT_EQ(area->state(), State::NONE);
  EXPECT_TRUE(played.empty());
}

}  // namespace
}  // namespace velorin
