/*
 * Switches one playlist controller between menu, scene and chase music, following the game's
 * events and direct calls. Scene music is paced by a coroutine that shares `musicIsPlaying` with
 * the chase methods: clearing the flag breaks off the current phrase, and setting it lets the
 * coroutine go on. OnStartGameplayMusic must have given the scene's playlist before a chase ends,
 * or there is nothing to return to.
 */
#include "game/audio/MusicManager.h"

#include "engine/audio/AudioManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "game/audio/CustomAmbientAudio.h"
#include "game/audio/CustomAmbientAudioZone.h"
#include "game/core/GameManager.h"

namespace velorin {
namespace {

constexpr float kMenuMusicDelay = 0.25f;
constexpr float kMenuMusicFadeIn = 1;
constexpr float kGameplayMusicFadeOut = 1;
// Whole seconds, upper bounds excluded.
constexpr int kSilenceMin = 10, kSilenceMax = 30;
constexpr int kPhraseMin = 20, kPhraseMax = 30;

}  // namespace

void MusicManager::Reflect(engine::TypeBuilder<MusicManager>& t) {
  t.Field("fadeInChaseMusicTime", &MusicManager::fadeInChaseMusicTime, 0.25f)
      .Field("fadeInGameplayMusicTime", &MusicManager::fadeInGameplayMusicTime, 1.0f)
      .Field("fadeInGameplayMusicAfterChaseTime", &MusicManager::fadeInGameplayMusicAfterChaseTime, 1.0f);
}

void RegisterAudioTypes(engine::TypeRegistry& types) {
  types.RegisterComponent<MusicManager>("MusicManager");
  types.RegisterComponent<CustomAmbientAudio>("CustomAmbientAudio");
  types.RegisterComponent<CustomAmbientAudioZone>("CustomAmbientAudioZone");
}

void MusicManager::Awake() {
  if (!ClaimInstance()) {
    // A second copy (its scene opened again) stays inert: the first keeps the run.
    LogWarning("ya existe un MusicManager; este queda inactivo");
    return;
  }
  engine().DontDestroyOnLoad(gameObject());
  musicIsPlaying = false;
  // Connected only after the instance is claimed, so an inert copy never reacts to a scene change.
  GameEvents& events = GameEvents::Of(engine());
  events_.Connect(events.sceneArrived, [this](GameScene scene) {
    if (scene == GameScene::MENU)
      OnMenuSceneLoaded();
    else if (!(GameManager::instance && GameManager::instance->gameCompleted))
      OnGamePlaySceneLoaded();
  });
  // Leaving a gameplay scene silences the music before the next scene picks its own.
  events_.Connect(events.sceneLeft, [this](GameScene) { OnGamePlaySceneClosed(); });
  events_.Connect(events.menuMusicEnded, [this] { OnSceneMenuClosed(); });
}

void MusicManager::OnDestroy() {
  // The listeners capture `this`, so they must be gone before the object is.
  events_.DisconnectAll();
  ReleaseInstance();
}

MusicManager::~MusicManager() {
  ReleaseInstance();
}

engine::PlaylistController* MusicManager::Playlists() const {
  engine::AudioManager* audio = engine::AudioManager::instance;
  if (!audio) {
    LogWarning("no hay AudioManager; la música no suena");
    return nullptr;
  }
  return &audio->playlistController();
}

float MusicManager::MusicVolume() const {
  return GameManager::instance ? GameManager::instance->musicVolume : 1.0f;
}

void MusicManager::OnMenuSceneLoaded() {
  // Two menu arrivals within 0.25 s leave one pending start, not two.
  CancelInvoke("StartMenuMusic");
  Invoke("StartMenuMusic", kMenuMusicDelay, [this] { StartMenuMusic(); });
}

void MusicManager::StartMenuMusic() {
  engine::PlaylistController* p = Playlists();
  if (!p) return;
  // From silence, so the menu music always fades in.
  p->SetVolume(0);
  p->StartPlaylist(kMenuPlaylist);
  p->FadeToVolume(MusicVolume(), kMenuMusicFadeIn);
}

void MusicManager::OnSceneMenuClosed() {
  if (engine::PlaylistController* p = Playlists()) p->Stop();
  SetChasePlaying(false);
}

void MusicManager::OnStartGameplayMusic(const std::string& scenePlaylist) {
  // Kept even if there is no controller now, because OnFinishChaseMusic needs the name later.
  scenePlaylist_ = scenePlaylist;
  engine::PlaylistController* p = Playlists();
  if (!p) return;
  if (scenePlaylist_.empty()) {
    LogWarning("la escena no tiene lista de música");
    return;
  }
  // Cleared so that the coroutine's first pass takes the fade-in branch.
  musicIsPlaying = false;
  // The first phrase fades in from silence.
  p->SetVolume(0);
  p->StartPlaylist(scenePlaylist_);
  // Only one phrase coroutine may run; two would fade the same controller against each other.
  StopCoroutine("GameplayMusicBehaviour");
  StartCoroutine("GameplayMusicBehaviour", GameplayMusicBehaviour());
}

void MusicManager::OnGamePlaySceneClosed() {
  musicIsPlaying = false;
  // A coroutine left running would raise the volume again in the next scene.
  StopAllCoroutines();
  if (engine::PlaylistController* p = Playlists()) p->Stop();
}

void MusicManager::OnFadeInGameplayMusic() {
  // Set even without a controller; otherwise the coroutine would wait for ever for the flag.
  musicIsPlaying = true;
  if (engine::PlaylistController* p = Playlists()) p->FadeToVolume(MusicVolume(), fadeInGameplayMusicTime);
}

void MusicManager::OnFadeOutGameplayMusic() {
  musicIsPlaying = false;
  if (engine::PlaylistController* p = Playlists()) p->FadeToVolume(0, kGameplayMusicFadeOut);
}

void MusicManager::OnStartChaseMusic() {
  // Tells the phrase coroutine to drop its current phrase and wait for the chase to end.
  musicIsPlaying = false;
  engine::PlaylistController* p = Playlists();
  if (!p) return;
  p->StartPlaylist(kChasePlaylist, true);
  p->FadeToVolume(MusicVolume(), fadeInChaseMusicTime);
  SetChasePlaying(true);
}

void MusicManager::SetChasePlaying(bool playing) {
  // Repeated calls with the same value raise no event, so listeners get strict start and end
  // pairs.
  if (chasePlaying_ == playing) return;
  chasePlaying_ = playing;
  GameEvents::Of(engine()).chaseMusic.Invoke(playing);
}

void MusicManager::OnFinishChaseMusic() {
  if (engine::PlaylistController* p = Playlists(); p && !scenePlaylist_.empty()) {
    p->StartPlaylist(scenePlaylist_, true);
    p->FadeToVolume(MusicVolume(), fadeInGameplayMusicAfterChaseTime);
  }
  // Releases the waiting coroutine. As the flag is already true, it skips its own fade-in and the
  // after-chase fade above stands.
  musicIsPlaying = true;
  SetChasePlaying(false);
}

void MusicManager::OnStopChaseMusic() {
  if (engine::PlaylistController* p = Playlists()) p->Stop();
}

// Each pass draws a new phrase and silence. With a phrase of 25 s and a silence of 12 s, the music
// fades out once 25 s have passed since `startedPlayingTime`, and the next pass fades it in about
// 12 s later.
engine::Routine MusicManager::GameplayMusicBehaviour() {
  while (true) {
    engine::Random& random = engine().random(engine::RandomStream::Audio);
    waitTimeForPlayMusic = float(random.Range(kSilenceMin, kSilenceMax));
    musicDuration = float(random.Range(kPhraseMin, kPhraseMax));
    startedPlayingTime = float(engine::Time::time());
    if (!musicIsPlaying) OnFadeInGameplayMusic();
    while (musicIsPlaying && engine::Time::time() - startedPlayingTime < musicDuration) co_await engine::NextFrame{};
    if (musicIsPlaying) {
      // The phrase ran out: a silence, then the next phrase.
      OnFadeOutGameplayMusic();
      // The wait starts together with the one-second fade-out, so that second is part of the
      // silence.
      co_await engine::WaitSeconds{waitTimeForPlayMusic};
      co_await engine::NextFrame{};
    } else {
      // Something else silenced it (a chase): start over once it is audible again.
      co_await engine::NextFrame{};
      while (!musicIsPlaying) co_await engine::NextFrame{};
    }
  }
}

}  // namespace velorin
