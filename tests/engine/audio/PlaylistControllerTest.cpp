/*
 * Checks playlist playback mainly by its sound: a test starts a playlist, captures the mix with
 * Listen, and judges loudness by RMS or peak and pitch by the strength of a tone. Fades, song
 * changes and stops are also read from the controller's state after RunFor has advanced the engine
 * by a known time. The engine, the audio manager and the list of warnings belong to the fixture,
 * and each test creates its audio before it asks for the controller.
 */
#include <gtest/gtest.h>

#include "AudioFixture.h"

namespace engine::testing {
namespace {

using PlaylistControllerTest = AudioTest;

// Cuts a span of seconds out of interleaved stereo samples. A time is truncated to a whole frame
// before it is doubled, so both ends fall on the first channel of a frame: 0.5 s at a rate of
// 48000 is frame 24000, index 48000. The end is clamped to the capture, and a span that begins at
// or past it gives an empty vector instead of iterators out of range.
std::vector<float> Window(const std::vector<float>& stereo, double from, double to, int rate) {
  const std::size_t a = std::size_t(from * rate) * 2, b = std::min(stereo.size(), std::size_t(to * rate) * 2);
  return a < b ? std::vector<float>(stereo.begin() + std::ptrdiff_t(a), stereo.begin() + std::ptrdiff_t(b))
               : std::vector<float>{};
}

TEST_F(PlaylistControllerTest, AFadeReachesItsTargetAtTheGivenTimeAndCallsBackOnce) {
  PlaylistController& music = MakeAudio().playlistController();
  ASSERT_TRUE(music.StartPlaylist("Menu"));
  const double before = Rms(Listen(0.25), 0, 1000);

  int calls = 0;
  double calledAt = -1;
  // Taken after the capture above, so that calledAt counts from the start of the fade alone.
  const double start = engine->clock().unscaledTime;
  music.FadeToVolume(0.25f, 1.0f, [&] {
    ++calls;
    calledAt = engine->clock().unscaledTime - start;
  });
  engine->RunFor(0.5, kFrame);
  // A linear fade from 1 to 0.25 stands at 1 - 0.75 * 0.5 = 0.625 here; the tolerance of 0.02
  // allows about 0.027 s of fade either way.
  EXPECT_NEAR(music.volume(), 0.625f, 0.02f) << "halfway";
  EXPECT_EQ(calls, 0);
  engine->RunFor(0.5, kFrame);
  // Exact on purpose: the last step has to set the target itself, not stop near it after many
  // small additions.
  EXPECT_EQ(music.volume(), 0.25f);
  EXPECT_EQ(calls, 1);
  EXPECT_NEAR(calledAt, 1.0, 1e-3) << "in the frame that reaches 1 s";

  const double after = Rms(Listen(0.5), 0, 1000);
  EXPECT_NEAR(after / before, 0.25, 0.02);
  EXPECT_EQ(calls, 1) << "never again";
}

TEST_F(PlaylistControllerTest, SongsFollowEachOtherAndTheListStartsAgain) {
  PlaylistController& music = MakeAudio().playlistController();
  music.StartPlaylist("Menu");
  // Long enough for both songs and the first one again. The windows leave out 0.05 s at each song
  // boundary, so a change that comes slightly early or late puts no foreign tone into them.
  const auto heard = Listen(1.5);
  // song1 is 0.5 s of 330 Hz, song2 0.5 s of 550 Hz.
  const auto first = Window(heard, 0.05, 0.45, kRate), second = Window(heard, 0.55, 0.95, kRate),
             again = Window(heard, 1.05, 1.45, kRate);
  EXPECT_GT(ToneStrength(first, 330, kRate), 5 * ToneStrength(first, 550, kRate));
  EXPECT_GT(ToneStrength(second, 550, kRate), 5 * ToneStrength(second, 330, kRate));
  EXPECT_GT(ToneStrength(again, 330, kRate), 5 * ToneStrength(again, 550, kRate));
  EXPECT_TRUE(music.isPlaying());
}

TEST_F(PlaylistControllerTest, APlaylistThatDoesNotLoopStopsAfterItsLastSong) {
  PlaylistController& music = MakeAudio().playlistController();
  music.StartPlaylist("Once");
  engine->RunFor(0.4, kFrame);
  EXPECT_TRUE(music.isPlaying());
  engine->RunFor(0.3, kFrame);
  EXPECT_FALSE(music.isPlaying());
  // The end of the list clears the name as well, so a stopped controller no longer reports the
  // playlist it played.
  EXPECT_EQ(music.playlistName(), "");
}

TEST_F(PlaylistControllerTest, PausingHoldsTheMusicAndItsFade) {
  PlaylistController& music = MakeAudio().playlistController();
  music.StartPlaylist("Menu");
  int calls = 0;
  music.FadeToVolume(0.0f, 1.0f, [&] { ++calls; });
  engine->RunFor(0.5, kFrame);
  audio->PauseAllPlaylists();
  // The pause lasts twice as long as the whole fade: if the fade still kept time, the volume below
  // would be 0 and not 0.5.
  EXPECT_EQ(Peak(Listen(2.0)), 0.0);
  EXPECT_NEAR(music.volume(), 0.5f, 0.02f);
  audio->ResumeAllPlaylists();
  EXPECT_GT(Rms(Listen(0.1), 0), 0.05);
  // Time spent unpaused is now 0.5 + 0.1 + 0.5 = 1.1 s, just past the fade's 1 s, so the callback
  // is due.
  engine->RunFor(0.5, kFrame);
  EXPECT_EQ(calls, 1);
}

TEST_F(PlaylistControllerTest, StartingAnotherPlaylistReplacesTheFirstAndStoppingSilences) {
  PlaylistController& music = MakeAudio().playlistController();
  music.StartPlaylist("Menu");
  engine->RunFor(0.6, kFrame);  // into the second song
  music.StartPlaylist("Menu");  // from its first song again
  // Had the second start been ignored, this capture would cover 0.6 s to 1.0 s of the list, which
  // is all 550 Hz.
  auto heard = Window(Listen(0.4), 0.05, 0.35, kRate);
  EXPECT_GT(ToneStrength(heard, 330, kRate), 5 * ToneStrength(heard, 550, kRate));
  music.Stop();
  EXPECT_FALSE(music.isPlaying());
  EXPECT_EQ(Peak(Listen(0.2)), 0.0);
}

TEST_F(PlaylistControllerTest, MusicHasItsOwnMasterVolume) {
  PlaylistController& music = MakeAudio().playlistController();
  music.StartPlaylist("Menu");
  const double full = Rms(Listen(0.2), 0, 1000);
  audio->SetMasterVolume(0.0f);  // the effects' master volume
  EXPECT_NEAR(Rms(Listen(0.2), 0, 1000) / full, 1.0, 0.02);
  audio->SetPlaylistMasterVolume(0.5f);
  // The effects' master volume is still 0 here, so hearing exactly half shows that the two volumes
  // do not multiply.
  EXPECT_NEAR(Rms(Listen(0.2), 0, 1000) / full, 0.5, 0.02);
}

TEST_F(PlaylistControllerTest, AnUnknownPlaylistIsLoggedAndTheMusicGoesOn) {
  PlaylistController& music = MakeAudio().playlistController();
  music.StartPlaylist("Menu");
  // A failed start must return before it touches the current playlist, or the music would stop for
  // a mistyped name.
  EXPECT_FALSE(music.StartPlaylist("Chase"));
  EXPECT_EQ(music.playlistName(), "Menu");
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("playlist 'Chase' is not defined"), std::string::npos);
}

TEST_F(PlaylistControllerTest, ABrokenSongIsSkipped) {
  WriteTones();
  WriteWav(Path("good.wav"), Sine(550, 0.5f, kRate), kRate, 1);
  // Begins with the four bytes that open an Ogg page, so a look at the signature alone would not
  // reject it; the failure comes when the song is opened or decoded.
  WriteFile("broken.ogg", "OggS but nothing after it");
  WriteFile("sounds.json", R"({ "playlists": [ { "name": "Game", "songs": ["broken.ogg", "good.wav"] } ] })");
  AudioOptions o;
  o.libraryPath = Path("sounds.json");
  o.silent = true;
  // Needed for Listen: without it the silent device only keeps the clock and captures no samples.
  o.mixSilently = true;
  audio = engine->AddSystem(std::make_unique<AudioManager>(*engine, o));
  // The start succeeds although its first song is unusable, because a later one can be played.
  ASSERT_TRUE(audio->playlistController().StartPlaylist("Game"));
  EXPECT_GT(ToneStrength(Listen(0.3), 550, kRate), 0.05);
  ASSERT_FALSE(warnings.empty());
  EXPECT_NE(warnings[0].find(Path("broken.ogg")), std::string::npos);
}

}  // namespace
}  // namespace engine::testing
