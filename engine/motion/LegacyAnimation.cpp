/*
 * Plays one of a component's clips by index: Play picks it, and AdvanceAnimation moves the time,
 * poses the hierarchy and then sends the events passed. Enabling resolves the clips before
 * registering for updates. An index of -1 means nothing is playing.
 */
#include "engine/motion/LegacyAnimation.h"

#include "engine/core/Engine.h"
#include "engine/motion/AnimationEventReceiver.h"

namespace engine {

namespace {
const std::string kNone;
}

void LegacyAnimation::Start() {
  if (playAutomatically && !IsPlaying()) Play();
}

void LegacyAnimation::OnEnable() {
  AnimationSystem& system = AnimationSystem::Of(engine());
  for (AnimationClip& c : clips) system.ResolveClip(c, gameObject()->name() + " LegacyAnimation");
  system.Register(this, this);
}

void LegacyAnimation::OnDisable() {
  if (auto* s = engine().GetSystem<AnimationSystem>()) s->Unregister(this);
}

// The first match wins, so a later clip with the same name cannot be reached by name.
int LegacyAnimation::Index(const std::string& name) const {
  for (std::size_t i = 0; i < clips.size(); ++i)
    if (clips[i].name == name) return int(i);
  return -1;
}

bool LegacyAnimation::Play(const std::string& clip) {
  int i = Index(clip);
  if (i < 0) {
    LogWarning("no animation clip '" + clip + "' to play");
    return false;
  }
  playing_ = i;
  time_ = 0;
  // Lets the next advance include events at exactly time 0; later advances exclude their start, so
  // an event on a frame boundary is not sent twice.
  fresh_ = true;
  return true;
}

bool LegacyAnimation::Play() {
  if (clips.empty()) {
    LogWarning("no animation clips to play");
    return false;
  }
  return Play(defaultClip.empty() ? clips.front().name : defaultClip);
}

void LegacyAnimation::Stop() {
  playing_ = -1;
}

bool LegacyAnimation::IsPlaying(const std::string& clip) const {
  return playing_ >= 0 && clips[std::size_t(playing_)].name == clip;
}

const std::string& LegacyAnimation::playingClip() const {
  return playing_ >= 0 ? clips[std::size_t(playing_)].name : kNone;
}

const AnimationClip* LegacyAnimation::GetClip(const std::string& name) const {
  int i = Index(name);
  return i < 0 ? nullptr : &clips[std::size_t(i)];
}

float LegacyAnimation::ClipLength(const std::string& name) const {
  const AnimationClip* c = GetClip(name);
  if (!c) {
    if (warned_.insert(name).second) LogWarning("no animation clip '" + name + "'");
    return 0;
  }
  return c->Length();
}

void LegacyAnimation::AddClip(AnimationClip clip) {
  if (gameObject()) AnimationSystem::Of(engine()).ResolveClip(clip, gameObject()->name() + " LegacyAnimation");
  // A copy, because playingClip() refers into clips, which the change below may overwrite or
  // reallocate.
  const std::string current = playingClip();
  int i = Index(clip.name);
  if (i >= 0)
    clips[std::size_t(i)] = std::move(clip);
  else
    clips.push_back(std::move(clip));
  playing_ = current.empty() ? -1 : Index(current);
  // Forces a new binding, as a replaced clip can have other curves at the same index.
  boundClip_ = -1;
}

void LegacyAnimation::AdvanceAnimation(float gameDt, float realDt) {
  if (playing_ < 0 || playing_ >= int(clips.size())) {
    playing_ = -1;
    return;
  }
  const AnimationClip& clip = clips[std::size_t(playing_)];
  if (boundClip_ != playing_ || !binding_.BoundTo(clip, transform())) {
    binding_.Bind(clip, transform(), logCategory());
    boundClip_ = playing_;
  }
  const double before = time_;
  time_ += unscaledTime ? realDt : gameDt;
  const double length = clip.Length();
  const bool ended = !clip.loop && time_ >= length;
  // Stops exactly at the end, so the last pose is the one held.
  if (ended) time_ = length;

  BonePoses pose;
  binding_.Sample(clip, ClipTime(clip, time_), pose);
  ApplyPose(pose);

  std::vector<const AnimationEvent*> passed;
  CollectEvents(clip, before, time_, fresh_, passed);
  fresh_ = false;
  // Copied because a receiver may call AddClip and invalidate pointers into clips.
  std::vector<AnimationEvent> events;
  for (const AnimationEvent* e : passed) events.push_back(*e);
  const std::string clipName = clip.name;
  // Cleared before sending, so a clip started by a receiver is not stopped again.
  if (ended) playing_ = -1;
  for (const AnimationEvent& e : events)
    if (SendAnimationEvent(*gameObject(), e) == 0 && warned_.insert("event:" + e.function).second)
      LogWarning("animation event '" + e.function + "' of clip '" + clipName + "' has no receiver");
}

}  // namespace engine
