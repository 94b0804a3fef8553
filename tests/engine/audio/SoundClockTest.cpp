/*
 * Steps the engine by known amounts of time and checks which sounds are still playing and how far
 * they have come. The parameterised tests build their manager through Make, where the test
 * parameter selects the kind of silent device, then ask for IsPlaying, SoundTime or the playlist's
 * state. Expected positions follow from clip lengths and elapsed frames alone, never from captured
 * samples. The last test stands apart and checks what a capture gives when nothing is mixed.
 */
#include <gtest/gtest.h>

#include "AudioFixture.h"

namespace engine::testing {
namespace {

// What the game asks of the manager must answer the same whether the silent
// device mixes or only keeps the clock; each case runs both ways.
class SoundClockTest : public AudioTest, public ::testing::WithParamInterface<bool> {
 protected:
  // Builds the manager by hand because mixSilently is handed over at construction. The result is
  // also left in the fixture's audio, which the tests use directly, so Make has to come first in
  // each of them.
  AudioManager& Make() {
    WriteLibrary();
    AudioOptions o;
    o.libraryPath = Path("sounds.json");
    o.silent = true;
    o.mixSilently = GetParam();
    audio = engine->AddSystem(std::make_unique<AudioManager>(*engine, o));
    return *audio;
  }
};

TEST_P(SoundClockTest, AOneShotEndsAtItsLength) {
  Make();
  SoundHandle s = audio->PlaySound2D("blip");  // 0.5 s
  engine->Run(29);
  EXPECT_TRUE(audio->IsPlaying(s));
  // Run's default frame is 1/60 s: 29 frames give 0.483 s, and the 30th reaches the clip's 0.5 s.
  EXPECT_NEAR(audio->SoundTime(s), 29.0 / 60, 0.002);
  engine->Run(1);
  EXPECT_FALSE(audio->IsPlaying(s)) << "ends in the frame that reaches 0.5 s";
  // A finished handle answers 0, not the position at which it ended.
  EXPECT_EQ(audio->SoundTime(s), 0.0);
}

TEST_P(SoundClockTest, ALoopingSourceWrapsAndGoesOn) {
  Make();
  SoundHandle s = audio->PlaySound2D("flat");  // a 1 s clip, looping
  engine->RunFor(2.5, kFrame);
  EXPECT_TRUE(audio->IsPlaying(s));
  // Two whole passes of the 1 s clip are dropped: 2.5 - 2 = 0.5.
  EXPECT_NEAR(audio->SoundTime(s), 0.5, 0.02);
}

TEST_P(SoundClockTest, APausedSourceHoldsItsPosition) {
  Make();
  SoundHandle s = audio->PlaySound2D("blip");
  engine->RunFor(0.2, kFrame);
  audio->PauseAllSounds();
  const double held = audio->SoundTime(s);
  engine->RunFor(1.0, kFrame);
  // A paused sound still counts as playing; only reaching its end makes IsPlaying false.
  EXPECT_TRUE(audio->IsPlaying(s));
  EXPECT_DOUBLE_EQ(audio->SoundTime(s), held);
  audio->ResumeAllSounds();
  engine->RunFor(0.25, kFrame);
  EXPECT_TRUE(audio->IsPlaying(s)) << "0.45 s played";
  engine->RunFor(0.1, kFrame);
  EXPECT_FALSE(audio->IsPlaying(s));
}

TEST_P(SoundClockTest, AStreamPlaysItsSongsInTurnAndDrainsToTheEnd) {
  PlaylistController& music = Make().playlistController();
  music.StartPlaylist("Menu");  // two songs of 0.5 s, looping
  engine->RunFor(0.75, kFrame);
  EXPECT_EQ(music.songIndex(), 1) << "read ahead: the second song is open";
  // At 1.75 s the two songs, 1 s together, have come round again, so only a looping list can still
  // play.
  engine->RunFor(1.0, kFrame);
  EXPECT_TRUE(music.isPlaying());

  music.StartPlaylist("Once");  // one song of 0.5 s
  // 30 frames reach the song's 0.5 s exactly and the controller still reports playing; the end has
  // to show within two more frames, at 0.533 s.
  engine->Run(30);
  EXPECT_TRUE(music.isPlaying());
  engine->Run(2);
  EXPECT_FALSE(music.isPlaying()) << "stopped once its queue played out";
}

TEST_P(SoundClockTest, AHeldStreamDoesNotDrain) {
  PlaylistController& music = Make().playlistController();
  music.StartPlaylist("Once");
  engine->RunFor(0.25, kFrame);
  audio->SetListenerPaused(true);
  // Four times the song's length, so a stream that drained while held would be finished by now.
  // Afterwards 0.25 + 0.2 = 0.45 s is still inside the song and 0.55 s is past it.
  engine->RunFor(2.0, kFrame);
  EXPECT_TRUE(music.isPlaying());
  audio->SetListenerPaused(false);
  engine->RunFor(0.2, kFrame);
  EXPECT_TRUE(music.isPlaying());
  engine->RunFor(0.1, kFrame);
  EXPECT_FALSE(music.isPlaying());
}

INSTANTIATE_TEST_SUITE_P(AudioManager, SoundClockTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return info.param ? std::string("Mixed") : std::string("ClockOnly");
                         });

TEST_F(AudioTest, TheClockOnlyDeviceSaysThatItCapturesNothing) {
  WriteLibrary();
  AudioOptions o;
  o.libraryPath = Path("sounds.json");
  o.silent = true;
  // mixSilently keeps its default here, which selects the device that only keeps the clock.
  audio = engine->AddSystem(std::make_unique<AudioManager>(*engine, o));
  EXPECT_TRUE(audio->keepsClockOnly());
  audio->PlaySound2D("blip");
  EXPECT_TRUE(Listen(0.1).empty());
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("nothing is captured"), std::string::npos);
}

}  // namespace
}  // namespace engine::testing
