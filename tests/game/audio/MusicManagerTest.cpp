/*
 * Drives a real MusicManager through a silent audio manager and checks what the playlist
 * controller does over simulated time. A test calls the manager's scene and chase hooks, then
 * Run() steps the engine, samples the controller into the recorder after each frame and hands that
 * frame to the test's own callback. Assertions read the controller, the recorded playlist changes
 * and the manager's public fields. Time is the engine's game clock, so tolerances are given in
 * frames.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../GameTestFixture.h"
#include "engine/audio/AudioManager.h"
#include "engine/core/Engine.h"
#include "engine/core/SettingsStore.h"
#include "game/audio/MusicManager.h"
#include "game/core/GameManager.h"

namespace velorin {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr float kMusicVolume = 0.8f;

// What the first playlist controller did, frame by frame.
struct PlaylistRecorder {
  struct Change {
    double time;
    std::string playlist;  // "" when stopped
    int song;
  };
  std::vector<Change> changes;
  // Adds an entry when the name differs from the last one, so a song change inside one playlist
  // leaves no trace and `song` is the index at the moment of the switch. The first sample goes in
  // whatever it holds, even a stop.
  void Sample(double time, const engine::PlaylistController& p) {
    std::string name = p.isPlaying() ? p.playlistName() : "";
    if (changes.empty() || changes.back().playlist != name) changes.push_back({time, name, p.songIndex()});
  }
};

class MusicManagerTest : public test::GameTestFixture {
 protected:
  void SetUp() override {
    GameTestFixture::SetUp();
    MakeEngine();
    for (int i = 0; i <= 8; ++i)
      engine->scenes().Register(i, "Scene" + std::to_string(i), [](engine::Scene&) { return true; });
    audio = AddSilentAudio();
    // Stored before the GameManager exists, because it reads its settings when created; this is
    // the volume the fades below must reach.
    engine->settings().SetFloat(GameManager::musicVolumeKey, kMusicVolume);
    music = Make<MusicManager>();
    Make<GameManager>();
  }
  template <typename T>
  T* Make() {
    return engine->CreateObject(T().typeName())->template AddComponent<T>();
  }
  engine::PlaylistController& playlist() { return audio->playlistController(); }
  double now() const { return engine->clock().time; }
  // Steps frames until `seconds` have passed, calling `each` after every frame.
  void Run(double seconds, const std::function<void()>& each = {}) {
    // The small slack lets a clock that lands a rounding error short of the target count as there,
    // so Run(0.25) takes 15 frames and not 16.
    const double end = now() + seconds - 1e-6;
    while (now() < end) {
      engine->Step(kFrame);
      recorder.Sample(now(), playlist());
      if (each) each();
    }
  }

  engine::AudioManager* audio = nullptr;
  MusicManager* music = nullptr;
  PlaylistRecorder recorder;
};

bool Whole(float v) {
  return v == std::floor(v);
}

TEST_F(MusicManagerTest, TheMenuMusicStartsAQuarterSecondAfterTheMenuAndFadesInOverASecond) {
  music->OnMenuSceneLoaded();
  Run(0.2);
  EXPECT_FALSE(playlist().isPlaying());
  // Run() takes whole frames: 12 and then 5 make 17 frames, or 0.283 s. That is about 0.03 s into
  // a one-second rise to 0.8, a volume near 0.03.
  Run(0.07);
  ASSERT_EQ(playlist().playlistName(), "Menu");
  EXPECT_LT(playlist().volume(), 0.1f) << "from silence";
  Run(0.48);
  EXPECT_NEAR(playlist().volume(), kMusicVolume / 2, 0.05f) << "half-way at 0.75 s";
  Run(0.55);
  EXPECT_EQ(playlist().volume(), kMusicVolume);

  music->OnSceneMenuClosed();
  EXPECT_FALSE(playlist().isPlaying());
}

TEST_F(MusicManagerTest, PhrasesAndSilencesLastWholeSecondsOfTheirRangesWhileThePlaylistGoesOn) {
  struct Phrase {
    double start = 0, end = -1;
    float duration = 0, silence = 0;
  };
  std::vector<Phrase> phrases;
  std::vector<float> volumeAfterFadeIn, volumeAfterFadeOut;
  bool was = false;
  music->OnStartGameplayMusic("Game");
  // Phrase and silence last at most 29 s each, so a cycle is about 58 s and 1200 s hold at least
  // the 20 phrases asked for below.
  Run(1200, [&] {
    if (music->musicIsPlaying && !was)
      phrases.push_back({now(), -1, music->musicDuration, music->waitTimeForPlayMusic});
    if (!music->musicIsPlaying && was) phrases.back().end = now();
    was = music->musicIsPlaying;
    for (const Phrase& p : phrases) {
      // 1.05 s is just past the one-second fade, and half a frame either way picks a single frame
      // per phrase.
      if (std::abs(now() - (p.start + 1.05)) < kFrame / 2) volumeAfterFadeIn.push_back(playlist().volume());
      if (p.end > 0 && std::abs(now() - (p.end + 1.05)) < kFrame / 2) volumeAfterFadeOut.push_back(playlist().volume());
    }
  });

  ASSERT_GE(phrases.size(), 20u);
  for (std::size_t i = 0; i + 1 < phrases.size(); ++i) {
    const Phrase& p = phrases[i];
    SCOPED_TRACE(i);
    EXPECT_TRUE(Whole(p.duration) && p.duration >= 20 && p.duration <= 29) << p.duration;
    EXPECT_TRUE(Whole(p.silence) && p.silence >= 10 && p.silence <= 29) << p.silence;
    EXPECT_NEAR(p.end - p.start, p.duration, 1.5 * kFrame);
    // The silence is the drawn wait and one frame more.
    EXPECT_NEAR(phrases[i + 1].start - p.end, p.silence + kFrame, 0.25 * kFrame);
  }
  for (float v : volumeAfterFadeIn) EXPECT_EQ(v, kMusicVolume);
  for (float v : volumeAfterFadeOut) EXPECT_EQ(v, 0.0f);
  EXPECT_GE(volumeAfterFadeOut.size(), phrases.size() - 1);
  ASSERT_EQ(recorder.changes.size(), 1u) << "the playlist plays through the silences";
  EXPECT_EQ(recorder.changes[0].playlist, "Game");
}

TEST_F(MusicManagerTest, AChaseMidPhraseStopsThePhraseClockAndANewPhraseStartsWhenItEnds) {
  music->OnStartGameplayMusic("Game");
  Run(5);
  ASSERT_TRUE(music->musicIsPlaying);

  music->OnStartChaseMusic();
  EXPECT_FALSE(music->musicIsPlaying);
  Run(0.25);
  ASSERT_EQ(playlist().playlistName(), "Chase");
  EXPECT_EQ(recorder.changes.back().song, 0) << "from its first song";
  EXPECT_EQ(playlist().volume(), kMusicVolume) << "a quarter-second fade-in";
  // Longer than any phrase: the routine only waits, it neither fades nor switches.
  bool quiet = false;
  Run(40, [&] { quiet = quiet || playlist().volume() < kMusicVolume || music->musicIsPlaying; });
  EXPECT_FALSE(quiet);
  EXPECT_EQ(playlist().playlistName(), "Chase");

  playlist().SetVolume(0.3f);  // wherever the chase left it
  music->OnFinishChaseMusic();
  const double finished = now();
  EXPECT_TRUE(music->musicIsPlaying);
  ASSERT_EQ(playlist().playlistName(), "Game");
  // The recorder samples only inside Run(), so a frame must pass before its last entry is the new
  // playlist and not the chase.
  Run(kFrame);
  EXPECT_EQ(recorder.changes.back().song, 0);
  EXPECT_NEAR(music->startedPlayingTime, finished, 1.5 * kFrame) << "a new phrase at once";
  const float duration = music->musicDuration;
  Run(1.0);
  EXPECT_EQ(playlist().volume(), kMusicVolume) << "after a one-second fade";
  double endedAt = -1;
  Run(40, [&] {
    if (endedAt < 0 && !music->musicIsPlaying) endedAt = now();
  });
  EXPECT_NEAR(endedAt - finished, duration, 2.5 * kFrame);
  ASSERT_EQ(recorder.changes.size(), 3u);
}

TEST_F(MusicManagerTest, ThePhraseClockHoldsWhileGameTimeIsPaused) {
  music->OnStartGameplayMusic("Game");
  Run(kFrame);
  const float duration = music->musicDuration;
  engine->clock().timeScale = 0;
  // Stepped by hand, since Run() waits for game time and would not return at time scale 0. The
  // 3600 frames are a minute of unscaled time, longer than the longest phrase.
  for (int i = 0; i < 60 * 60; ++i) engine->Step(kFrame);
  EXPECT_TRUE(music->musicIsPlaying);
  engine->clock().timeScale = 1;
  double endedAt = -1;
  Run(30, [&] {
    if (endedAt < 0 && !music->musicIsPlaying) endedAt = now();
  });
  EXPECT_NEAR(endedAt, duration, 2.5 * kFrame);
}

TEST_F(MusicManagerTest, ClosingTheSceneStopsThePlaylistAndThePhrases) {
  music->OnStartGameplayMusic("Game");
  Run(3);
  music->OnGamePlaySceneClosed();
  EXPECT_FALSE(music->musicIsPlaying);
  EXPECT_FALSE(playlist().isPlaying());
  // Longer than the longest phrase and silence together, 29 + 29 = 58 s, so a surviving routine
  // would have started a phrase by now.
  Run(70);
  EXPECT_FALSE(music->musicIsPlaying) << "no routine is left to fade a phrase in";
  EXPECT_FALSE(playlist().isPlaying());
}

TEST_F(MusicManagerTest, StoppingTheChaseMusicStopsThePlaylist) {
  music->OnStartGameplayMusic("Game");
  music->OnStartChaseMusic();
  music->OnStopChaseMusic();
  EXPECT_FALSE(playlist().isPlaying());
}

}  // namespace
}  // namespace velorin
