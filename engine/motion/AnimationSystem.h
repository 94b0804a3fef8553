#pragma once
// Steps animators, legacy clip players and timelines once a frame, after the
// Update callbacks (and after tweens when the tween system came first), in
// the order they were enabled. Added to the engine on first use.
//
// It also carries the hook timelines play their sounds through; the app
// points it at the audio module.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace engine {

class Engine;
class Component;
struct AnimationClip;

// What the animation system steps.
class Animated {
 public:
  virtual ~Animated() = default;
  // gameDt is scaled game time, realDt unscaled real time of the frame.
  virtual void AdvanceAnimation(float gameDt, float realDt) = 0;
};

class AnimationSystem final : public EngineSystem {
 public:
  using SoundHook = std::function<void(const std::string& group, const Vec3& position)>;

  explicit AnimationSystem(Engine& engine) : engine_(engine) {}
  static AnimationSystem& Of(Engine& engine);

  const char* systemName() const override { return "Animation"; }
  void Update() override;

  void Register(Component* component, Animated* animated);
  void Unregister(const Component* component);

  // Plays a sound group at a point (timelines' sound cues). Unset: cues are
  // logged at debug level and stay silent.
  void SetSoundHook(SoundHook hook) { soundHook_ = std::move(hook); }
  void PlaySound(const std::string& group, const Vec3& position) const;

  // Fills the tracks of a clip that comes from a model file (the model
  // module installs it). False with the reason when the take cannot be had.
  using ClipSource = std::function<bool(AnimationClip& clip, std::string& error)>;
  void SetClipSource(ClipSource source) { clipSource_ = std::move(source); }
  // Fills `clip` when it names a model and has no tracks yet; a failure is
  // logged naming `owner`, and the clip stays empty.
  void ResolveClip(AnimationClip& clip, const std::string& owner) const;

 private:
  struct Entry {
    Handle<Component> component;
    Animated* animated;
  };
  Engine& engine_;
  std::vector<Entry> entries_;
  SoundHook soundHook_;
  ClipSource clipSource_;
};

// Also installs the tween system before it, so tweens are stepped first.
void InstallMotion(Engine& engine);

}  // namespace engine
