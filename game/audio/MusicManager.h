#pragma once
// The music: the menu playlist in the menu; in a gameplay scene the scene's
// playlist in phrases of 20 to 29 s with silences of 10 to 29 s between
// them (the playlist goes on at volume 0, only its volume is faded); and the
// chase playlist while Rod chases the player. Everything goes through the
// audio manager's first playlist controller.
//
// Persistent; reached through `instance`.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "game/core/GameEvents.h"
#include "game/util/ManagerInstance.h"

namespace engine {
class PlaylistController;
}

namespace velorin {

class MusicManager : public engine::Component, public ManagerInstance<MusicManager, InstancePolicy::FirstWins> {
 public:
  static constexpr const char* kMenuPlaylist = "Menu";
  static constexpr const char* kChasePlaylist = "Chase";

  // Gameplay music is audible (faded in).
  bool musicIsPlaying = false;
  float waitTimeForPlayMusic = 0;  // silence after the current phrase, s
  float musicDuration = 0;         // length of the current phrase, s
  float startedPlayingTime = 0;    // game time the current phrase started

  // Authored.
  float fadeInChaseMusicTime = 0.25f;
  float fadeInGameplayMusicTime = 1;
  float fadeInGameplayMusicAfterChaseTime = 1;

  const char* typeName() const override { return "MusicManager"; }
  static void Reflect(engine::TypeBuilder<MusicManager>& t);

  void OnMenuSceneLoaded();
  void StartMenuMusic();
  void OnSceneMenuClosed();
  void OnGamePlaySceneLoaded() {}
  // Starts the scene's playlist (the gameplay controller passes its
  // playlistName) and the phrase routine.
  void OnStartGameplayMusic(const std::string& scenePlaylist);
  void OnGamePlaySceneClosed();
  void OnFadeInGameplayMusic();
  void OnFadeOutGameplayMusic();
  void OnStartChaseMusic();
  void OnFinishChaseMusic();
  void OnStopChaseMusic();

  // The playlist of the gameplay scene now playing ("" outside one).
  const std::string& scenePlaylist() const { return scenePlaylist_; }

  void Awake() override;
  void OnDestroy() override;
  ~MusicManager() override;

 private:
  EventConnections events_;
  engine::Routine GameplayMusicBehaviour();
  // The first playlist controller, or nullptr (logged) without an audio manager.
  engine::PlaylistController* Playlists() const;
  float MusicVolume() const;
  // Tells the chase music's start and end once each (captions show them).
  void SetChasePlaying(bool playing);

  std::string scenePlaylist_;
  bool chasePlaying_ = false;
};

// Registers the music and the ambient areas with the registry.
void RegisterAudioTypes(engine::TypeRegistry& types);

}  // namespace velorin
