/*
 * Steps the registered components once a frame and passes sound cues and requests for model clips
 * to hooks set from outside. Register and Unregister may run while Update loops: unregistering
 * only clears a pointer, and the sweep at the end of Update drops the entry.
 */
#include "engine/motion/AnimationSystem.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/motion/AnimationClip.h"
#include "engine/motion/TweenSystem.h"

namespace engine {

AnimationSystem& AnimationSystem::Of(Engine& engine) {
  if (auto* s = engine.GetSystem<AnimationSystem>()) return *s;
  return *engine.AddSystem(std::make_unique<AnimationSystem>(engine));
}

void InstallMotion(Engine& engine) {
  TweenSystem::Of(engine);
  AnimationSystem::Of(engine);
}

void AnimationSystem::Register(Component* component, Animated* animated) {
  if (!component || !animated) return;
  // Reusing the entry keeps the component's place in the stepping order and stops it being stepped
  // twice.
  for (Entry& e : entries_)
    if (e.component.get() == component) {
      e.animated = animated;  // unregistered earlier this frame
      return;
    }
  entries_.push_back(Entry{Handle<Component>(component), animated});
}

void AnimationSystem::Unregister(const Component* component) {
  for (Entry& e : entries_)
    if (e.component.get() == component) e.animated = nullptr;
}

void AnimationSystem::Update() {
  const Clock& clock = engine_.clock();
  // Ones enabled by an event below start next frame.
  const std::size_t count = entries_.size();
  for (std::size_t i = 0; i < count; ++i) {
    // Copied because a step may register components, and the growing vector would leave a
    // reference dangling.
    Entry e = entries_[i];
    if (!e.animated || !e.component) continue;
    e.animated->AdvanceAnimation(clock.deltaTime, clock.unscaledDeltaTime);
  }
  // Swept after the loop, as erasing earlier would shift the indices.
  std::erase_if(entries_, [](const Entry& e) { return !e.animated || !e.component; });
}

void AnimationSystem::PlaySound(const std::string& group, const Vec3& position) const {
  if (soundHook_) {
    soundHook_(group, position);
    return;
  }
  Log::Debug("Animation", Str("sound cue '", group, "' with no sound hook set"));
}

}  // namespace engine

namespace engine {

void AnimationSystem::ResolveClip(AnimationClip& clip, const std::string& owner) const {
  if (!clip.fromModel() || clip.tracks) return;
  // The reason logged when no source is set; a source that fails can replace it.
  std::string error = "no model loader is installed";
  if (clipSource_ && clipSource_(clip, error)) return;
  Log::Error("Animation", Str(owner, ": clip '", clip.name, "' from ", clip.model, ": ", error));
  // An empty set marks it tried: the error is not repeated every frame.
  clip.tracks = std::make_shared<const std::vector<ClipTrack>>();
}

}  // namespace engine
