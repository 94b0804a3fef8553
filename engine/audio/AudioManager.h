#pragma once
// The game's sounds on OpenAL Soft: sound groups by name (see SoundLibrary),
// played in 2D, in 3D at a point, or in 3D attached to a transform that they
// follow; stopped by group, bus, transform or all at once; paused and resumed;
// buses and a master volume; playlists through PlaylistControllers; and the
// listener following a transform the game sets (the active camera's).
//
// When no output device opens (no sound card, CI) the manager uses OpenAL
// Soft's loopback device (headless runs always do). Nobody hears it, so by
// default it does not mix: each source's play position is kept from the
// frame time and its clip's length (SoundClock), so sounds still end, loops
// wrap and playlists still advance, without decoding the music. Tests that
// listen to the output ask for `mixSilently` and capture the mixed samples.
//
// Volumes: a sound's gain is its group volume × the play call's volume factor
// (that product is the sound's own volume, which fades change) × its bus
// volume × the master volume. Playlists have their own master volume instead.
//
// Pausing: PauseAllSounds freezes the sounds playing now (the pause window);
// sounds started afterwards play (its button clicks). SetListenerPaused holds
// everything, music and new sounds too (adverts, the application going away).

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/PlaylistController.h"
#include "engine/audio/SoundClock.h"
#include "engine/audio/SoundLibrary.h"
#include "engine/audio/VolumeFade.h"
#include "engine/core/EngineSystem.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Signal.h"

namespace engine {

class Engine;
class Transform;

struct AudioOptions {
  std::string libraryPath;   // the sound library (JSON); empty: no sounds defined yet
  std::string deviceName;    // empty: the default output device
  bool silent = false;       // always use the in-memory device (headless engines always do)
  bool mixSilently = false;  // the in-memory device really mixes (to capture it), not only keeps the clock
  int sampleRate = 44100;    // of the in-memory device
  int maxVoices = 64;        // sounds at once; the oldest one-shot gives way
};

// Names one playing instance of a sound group. Empty when nothing played.
struct SoundHandle {
  std::uint32_t id = 0;
  explicit operator bool() const { return id != 0; }
  bool operator==(const SoundHandle&) const = default;
};

enum class SoundPlacement { Flat, AtPoint, AtTransform };

// What a play call asked for, for recorders in tests.
struct SoundRequest {
  std::string group;
  SoundPlacement placement = SoundPlacement::Flat;
  Vec3 point{0};
  float volumeFactor = 1;
  bool played = false;  // false: unknown group, missing clip or no device
  SoundHandle handle;   // the playing instance when played
};

class AudioManager final : public EngineSystem {
 public:
  static AudioManager* instance;

  AudioManager(Engine& engine, AudioOptions options = {});
  ~AudioManager() override;
  AudioManager(const AudioManager&) = delete;
  AudioManager& operator=(const AudioManager&) = delete;
  const char* systemName() const override { return "Audio"; }

  // Replaces the library (stopping every sound and playlist). Returns false
  // when the file had problems; each was logged with the file and entry.
  bool LoadLibrary(const std::string& path);
  const SoundLibrary& library() const { return library_; }

  SoundHandle PlaySound2D(const std::string& group, float volumeFactor = 1);
  SoundHandle PlaySound3DAtPoint(const std::string& group, const Vec3& point, float volumeFactor = 1);
  SoundHandle PlaySound3DAtTransform(const std::string& group, Handle<Transform> transform, float volumeFactor = 1);

  void StopSound(SoundHandle sound);
  void StopAllOfSound(const std::string& group);
  void StopBus(const std::string& bus);
  // Sounds attached to this transform or to any of its children.
  void StopAllSoundsOfTransform(const Transform* transform);
  void StopAllSounds();

  void PauseAllSounds();
  void ResumeAllSounds();
  bool soundsPaused() const { return soundsPaused_; }
  void SetListenerPaused(bool paused);
  bool listenerPaused() const { return listenerPaused_; }

  bool IsPlaying(SoundHandle sound) const;
  bool IsSoundGroupPlaying(const std::string& group) const;
  int PlayingCount(const std::string& group) const;
  int voiceCount() const { return int(voices_.size()); }
  // Seconds into its clip a playing sound is (wrapping with a loop); 0 once it has ended.
  double SoundTime(SoundHandle sound) const;

  // Where a playing 3D sound is now (following its transform); false for a
  // flat sound or one that has ended.
  bool SoundPosition(SoundHandle sound, Vec3& out) const;
  // A sound's own volume (group volume × volume factor at the start).
  float SoundVolume(SoundHandle sound) const;
  void SetSoundVolume(SoundHandle sound, float volume);  // cancels its fade
  void FadeSound(SoundHandle sound, float target, float seconds, std::function<void()> onComplete = {});
  // The volume a group is configured with (0 for unknown groups).
  float GroupVolume(const std::string& group) const;

  void SetMasterVolume(float volume);
  float masterVolume() const { return masterVolume_; }
  void SetBusVolume(const std::string& bus, float volume);
  float BusVolume(const std::string& bus) const;
  void SetPlaylistMasterVolume(float volume);
  float playlistMasterVolume() const { return playlistMasterVolume_; }

  // Voice lines use the clips of this language (English name) when a group has them.
  void SetLanguage(const std::string& language) { language_ = language; }
  const std::string& language() const { return language_; }

  // The listener follows this transform (position and facing) every frame.
  void SetListener(Handle<Transform> transform);
  Transform* listener() const;

  PlaylistController& playlistController(int index = 0);
  int playlistControllerCount() const { return int(controllers_.size()); }
  PlaylistController& AddPlaylistController(const std::string& name);
  void PauseAllPlaylists();
  void ResumeAllPlaylists();

  bool hasDevice() const { return device_.open(); }
  bool mixesInMemory() const { return device_.loopback(); }
  // The in-memory device keeps the sources' clock instead of mixing.
  bool keepsClockOnly() const { return clockOnly_; }
  int sampleRate() const { return device_.sampleRate(); }
  // In-memory device made with mixSilently: keeps every mixed frame from now
  // on (interleaved stereo).
  void StartCapture();
  std::vector<float> TakeCapture() { return device_.TakeCapture(); }

  // Every play call, played or not: tests record them, captions hear them.
  Signal<const SoundRequest&> playRequested;

  void LateUpdate() override;
  void OnApplicationPause(bool paused) override;

 private:
  friend class PlaylistController;

  struct Clip {
    ALuint buffer = 0;  // none when only the clock is kept
    long frames = 0;
    int rate = 0;
    bool failed = false;
  };
  struct Voice {
    std::uint32_t id = 0;
    ALuint source = 0;
    const SoundGroup* group = nullptr;
    SoundPlacement placement = SoundPlacement::Flat;
    Vec3 point{0};
    Handle<Transform> follow;
    bool attached = false;  // played at a transform (even when the group is 2D)
    float volume = 1;
    VolumeFade fade;
    bool pausedByPauseAll = false;
    bool started = false;  // alSourcePlay has been called
    SourceClock clock;     // the play position when only the clock is kept
  };

  SoundHandle Play(const std::string& group, SoundPlacement placement, const Vec3& point, Handle<Transform> follow,
                   float volumeFactor);
  const Clip* GetClip(const std::string& path, bool mono);
  ALuint AcquireSource();
  void StopVoiceAt(std::size_t index);
  void StopWhere(const std::function<bool(const Voice&)>& match);
  Voice* FindVoice(SoundHandle sound);
  const Voice* FindVoice(SoundHandle sound) const;
  void ApplyGain(const Voice& v) const;
  void ApplyPosition(Voice& v);
  void ApplyPauseState(Voice& v);
  void UpdateListener();
  void RenderFrame(float unscaledDt);
  void ReapFinished();
  void StopEverything();
  bool feedsMixer() const { return device_.open() && !clockOnly_; }
  void AdvanceClocks(int frames);
  bool Paused(const Voice& v) const { return listenerPaused_ || applicationPaused_ || v.pausedByPauseAll; }
  bool musicHeld() const { return listenerPaused_ || applicationPaused_; }
  void WarnOnce(const std::string& key, const std::string& message);

  Engine& engine_;
  AudioOptions options_;
  AudioDevice device_;
  SoundLibrary library_;
  std::unordered_map<std::string, Clip> clips_;
  std::vector<Voice> voices_;
  std::vector<ALuint> freeSources_;
  int sourceCount_ = 0;
  std::uint32_t nextId_ = 1;
  std::vector<std::unique_ptr<PlaylistController>> controllers_;
  std::unordered_map<std::string, float> busVolumes_;
  std::unordered_set<std::string> warned_;
  Handle<Transform> listener_;
  std::string language_ = "English";
  float masterVolume_ = 1;
  float playlistMasterVolume_ = 1;
  bool soundsPaused_ = false;
  bool listenerPaused_ = false;
  bool applicationPaused_ = false;
  bool clockOnly_ = false;
  double pendingFrames_ = 0;
};

}  // namespace engine
