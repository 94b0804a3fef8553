#pragma once
// Plays a timeline: time advances while playing, every track is evaluated
// at the current time, and sounds and signals fire as playback passes them.
// Evaluate(t) puts every track where it belongs at t without firing
// anything, so a cut-scene can be skipped or scrubbed.

#include <unordered_set>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Signal.h"
#include "engine/motion/AnimationSystem.h"
#include "engine/motion/ClipSampling.h"
#include "engine/motion/Timeline.h"

namespace engine {

// At the end: stop there (None), stay there playing (Hold), or start over (Loop).
enum class TimelineWrap { None, Hold, Loop };

class TimelinePlayer : public Component, public Animated {
 public:
  const char* typeName() const override { return "TimelinePlayer"; }

  // Authored.
  TimelineAsset timeline;
  bool playOnAwake = false;
  TimelineWrap wrapMode = TimelineWrap::None;
  bool unscaledTime = false;

  float duration() const { return timeline.Duration(); }
  double time() const { return time_; }
  // Moves the play head; the tracks follow at the next evaluation.
  void SetTime(double seconds);
  bool isPlaying() const { return playing_; }

  // From the current time, or from the start when at the end.
  void Play();
  void Pause() { playing_ = false; }
  // Stops playback and rewinds to 0: activation tracks apply their
  // post-playback state and cameras get back what they had before.
  void Stop();
  // Applies every track at the current time, or at `seconds`.
  void Evaluate();
  void Evaluate(double seconds);

  // After playback ended by itself or through Stop.
  Signal<> stopped;

  void AdvanceAnimation(float gameDt, float realDt) override;

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  struct Remembered {
    Handle<GameObject> object;
    bool active;
  };

  void Remember(GameObject* object);
  void Restore(GameObject* object);
  void Switch(GameObject* object, bool active);
  void ApplyTracks(double t);
  void FireBetween(double from, double to, bool includeStart);

  double time_ = 0;
  bool playing_ = false;
  bool fresh_ = false;
  std::vector<Remembered> remembered_;
  std::vector<std::vector<ClipBinding>> bindings_;  // per animation track, per clip
  std::unordered_set<std::string> warned_;
};

}  // namespace engine
