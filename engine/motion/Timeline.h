#pragma once
// Cut-scene data: tracks laid out on one time line. Plain records, so the
// scene files can hold them; TimelinePlayer plays them.

#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/motion/AnimationClip.h"

namespace engine {

class GameObject;
class Transform;

// A clip placed on an animation track.
struct TimelineClip {
  float start = 0;
  float duration = 0;  // 0: the clip's own length
  float clipIn = 0;    // seconds skipped at the clip's start
  AnimationClip clip;

  float Duration() const { return duration > 0 ? duration : clip.Length() - clipIn; }
};

// Animates the hierarchy below `target`. Between clips and after the last
// one the pose of the clip that started last holds; before the first clip
// the track leaves the target alone.
struct AnimationTrack {
  Handle<Transform> target;
  std::vector<TimelineClip> clips;
};

struct TimeRange {
  float start = 0;
  float end = 0;
};

// What an activation track leaves behind when the timeline stops.
enum class PostPlayback { LeaveAsIs, Active, Inactive, Revert };

// The target is active inside its ranges (start included, end excluded)
// and inactive outside them.
struct ActivationTrack {
  Handle<GameObject> target;
  std::vector<TimeRange> ranges;
  PostPlayback postPlayback = PostPlayback::LeaveAsIs;
};

struct CameraShot {
  float start = 0;
  float end = 0;              // counts for the timeline's duration
  Handle<GameObject> camera;  // a camera's object, switched on for the shot
};

// From a shot's start its camera object is active and the track's other
// cameras are not, until the next shot starts (so the last shot holds to
// the end); before the first shot the cameras are left alone. When the
// timeline stops, every camera of the track gets back its state from before.
struct CameraTrack {
  std::vector<CameraShot> shots;
};

struct SoundCue {
  float time = 0;
  std::string group;
  Handle<Transform> at;  // empty: the player's own position
};

// Sounds play as playback passes their time (not when scrubbed).
struct AudioTrack {
  std::vector<SoundCue> cues;
};

struct TimelineSignal {
  float time = 0;
  Handle<GameObject> receiver;  // empty: the player's own object
  std::string function;
  std::string parameter;
};

// Calls an operation by name on the receiver's AnimationEventReceiver
// components as playback passes the signal's time.
struct SignalTrack {
  std::vector<TimelineSignal> signals;
};

struct TimelineAsset {
  float duration = 0;  // 0: the end of the last clip, range, shot, cue or signal
  std::vector<AnimationTrack> animationTracks;
  std::vector<ActivationTrack> activationTracks;
  std::vector<CameraTrack> cameraTracks;
  std::vector<AudioTrack> audioTracks;
  std::vector<SignalTrack> signalTracks;

  float Duration() const;
};

}  // namespace engine
