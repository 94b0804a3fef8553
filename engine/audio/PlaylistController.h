#pragma once
// Plays the songs of one playlist at a time, streamed from their files, with
// a volume that can be set or faded. Owned by the audio manager, which has at
// least one (the game's music uses the first).
//
// Without mixing (AudioManager::keepsClockOnly) the stream's queue is a
// StreamClock of buffer lengths: songs are passed over, never decoded, and
// drain, follow each other and end at the times a mixer would give.
//
// The heard gain is volume() × the playlist's own volume × the manager's
// playlist master volume. Fades run on real time and hold while paused.

#include <AL/al.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioDecoder.h"
#include "engine/audio/SoundClock.h"
#include "engine/audio/VolumeFade.h"

namespace engine {

class AudioManager;
struct Playlist;

class PlaylistController {
 public:
  PlaylistController(AudioManager& owner, std::string name);
  ~PlaylistController();
  PlaylistController(const PlaylistController&) = delete;
  PlaylistController& operator=(const PlaylistController&) = delete;

  const std::string& name() const { return name_; }

  // Starts the named playlist, replacing the one playing: from its first song,
  // or from a random one. Unknown names are logged and change nothing.
  bool StartPlaylist(const std::string& playlist, bool fromFirstSong = true);
  void Stop();
  void Pause();
  void Resume();

  // A playlist has been started and not stopped (also while paused).
  bool isPlaying() const { return playlist_ != nullptr; }
  bool paused() const { return paused_; }
  const std::string& playlistName() const;
  int songIndex() const { return songIndex_; }

  float volume() const { return volume_; }
  void SetVolume(float volume);  // cancels a running fade
  // Fades from the current volume to `target` over `seconds`; `onComplete`
  // runs once when the target is reached (at once for seconds <= 0).
  void FadeToVolume(float target, float seconds, std::function<void()> onComplete = {});
  bool fading() const { return fade_.active; }

 private:
  friend class AudioManager;
  void Step(float unscaledDt);  // fades
  void Refill();                // keeps the stream queued ahead
  void AdvanceClock(long outputFrames);
  void ApplyGain();
  void ApplyPause();
  bool OpenSong(int index);
  int NextSongIndex() const;
  void DrawOrder();
  void ClearQueue();
  bool QueueBuffer(ALuint buffer);
  // The source or its clock, whichever this controller runs on.
  bool live() const { return source_ != 0 || clocked_; }
  StreamClock::State SourceState() const;
  void PlaySource();
  void PauseSource();
  int ProcessedBuffers() const;
  ALuint UnqueueBuffer();
  int QueuedBuffers() const;

  AudioManager& owner_;
  std::string name_;
  const Playlist* playlist_ = nullptr;
  std::vector<int> order_;  // song indices of this round
  int orderPos_ = 0;
  int songIndex_ = -1;
  std::unique_ptr<AudioDecoder> decoder_;
  bool draining_ = false;  // the last song has been read; stop once it has played out
  bool paused_ = false;
  float volume_ = 1.0f;
  VolumeFade fade_;

  ALuint source_ = 0;
  bool clocked_ = false;
  StreamClock clock_;
  std::vector<ALuint> freeBuffers_;
  std::vector<ALuint> allBuffers_;
  ALenum queuedFormat_ = 0;
  int queuedRate_ = 0;
  std::vector<std::int16_t> scratch_;
};

}  // namespace engine
