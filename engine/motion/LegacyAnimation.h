#pragma once
// Plays one clip at a time on its object's hierarchy, without a state
// machine (the camera passages of animation actions). A clip that does not
// loop holds its last pose when it ends and stops playing. Its events reach
// the object's AnimationEventReceiver components.

#include <string>
#include <unordered_set>
#include <vector>

#include "engine/core/Component.h"
#include "engine/motion/AnimationClip.h"
#include "engine/motion/AnimationSystem.h"
#include "engine/motion/ClipSampling.h"

namespace engine {

class LegacyAnimation : public Component, public Animated {
 public:
  const char* typeName() const override { return "LegacyAnimation"; }

  // Authored.
  std::vector<AnimationClip> clips;
  std::string defaultClip;  // empty: the first clip
  bool playAutomatically = false;
  bool unscaledTime = false;

  // From the start. False (and a warning) for an unknown clip.
  bool Play(const std::string& clip);
  bool Play();  // the default clip
  // Stops where it is; the pose stays.
  void Stop();
  bool IsPlaying() const { return playing_ >= 0; }
  bool IsPlaying(const std::string& clip) const;
  const std::string& playingClip() const;
  // Seconds into the playing clip.
  float time() const { return float(time_); }

  const AnimationClip* GetClip(const std::string& name) const;
  // Seconds; 0 and a warning for an unknown clip.
  float ClipLength(const std::string& name) const;
  void AddClip(AnimationClip clip);

  void AdvanceAnimation(float gameDt, float realDt) override;

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  int Index(const std::string& name) const;

  int playing_ = -1;
  double time_ = 0;
  bool fresh_ = false;
  ClipBinding binding_;
  int boundClip_ = -1;
  mutable std::unordered_set<std::string> warned_;
};

}  // namespace engine
