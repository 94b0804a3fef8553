/*
 * Moves a play head along a timeline and makes the scene match it. AdvanceAnimation adds the
 * frame's time, lets ApplyTracks pose, activate and switch cameras for the new time, then has
 * FireBetween send the sounds and signals in the stretch just passed. The first time a track
 * switches an object, its active state is remembered, and Stop uses that record to put objects
 * back before clearing it. Signals run outside code in the middle of an advance, so playing_ and
 * time_ may differ after FireBetween returns.
 */
#include "engine/motion/TimelinePlayer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/motion/AnimationEventReceiver.h"

namespace engine {

void TimelinePlayer::Start() {
  if (playOnAwake) Play();
}

void TimelinePlayer::OnEnable() {
  AnimationSystem::Of(engine()).Register(this, this);
}

void TimelinePlayer::OnDisable() {
  // The lookup can give null, and then there is nothing to unregister from.
  if (auto* s = engine().GetSystem<AnimationSystem>()) s->Unregister(this);
}

void TimelinePlayer::SetTime(double seconds) {
  // A NaN or infinite time becomes 0, since clamp alone would let NaN through to the play head.
  time_ = std::clamp(std::isfinite(seconds) ? seconds : 0.0, 0.0, double(duration()));
  // Makes the next advance include its start, so a cue placed exactly at the new time still
  // sounds.
  fresh_ = true;
}

void TimelinePlayer::Play() {
  if (time_ >= duration()) time_ = 0;
  playing_ = true;
  fresh_ = true;
}

void TimelinePlayer::Stop() {
  const bool wasPlaying = playing_;
  playing_ = false;
  time_ = 0;
  for (const ActivationTrack& track : timeline.activationTracks) {
    GameObject* target = track.target.get();
    if (!target) continue;
    switch (track.postPlayback) {
      case PostPlayback::LeaveAsIs: break;
      case PostPlayback::Active: Switch(target, true); break;
      case PostPlayback::Inactive: Switch(target, false); break;
      case PostPlayback::Revert: Restore(target); break;
    }
  }
  for (const CameraTrack& track : timeline.cameraTracks)
    for (const CameraShot& shot : track.shots)
      if (GameObject* camera = shot.camera.get()) Restore(camera);
  // Cleared only after every restore above, so the next playback records the states it finds then.
  remembered_.clear();
  // Raised last, so a listener that calls Play finds the player already rewound, and only when
  // playback was running, so a second Stop stays silent.
  if (wasPlaying) stopped.Invoke();
}

// Keeps the first state seen. ApplyTracks calls this on every evaluation, and a later call would
// otherwise record a state this player had set itself.
void TimelinePlayer::Remember(GameObject* object) {
  for (const Remembered& r : remembered_)
    if (r.object.get() == object) return;
  remembered_.push_back(Remembered{Handle<GameObject>(object), object->activeSelf()});
}

void TimelinePlayer::Restore(GameObject* object) {
  for (const Remembered& r : remembered_)
    if (r.object.get() == object) Switch(object, r.active);
}

void TimelinePlayer::Switch(GameObject* object, bool active) {
  // Tracks are applied each frame, so SetActive is called only on a real change.
  if (object->activeSelf() != active) object->SetActive(active);
}

void TimelinePlayer::Evaluate() {
  ApplyTracks(time_);
}

void TimelinePlayer::Evaluate(double seconds) {
  SetTime(seconds);
  ApplyTracks(time_);
}

void TimelinePlayer::ApplyTracks(double t) {
  bindings_.resize(timeline.animationTracks.size());
  for (std::size_t i = 0; i < timeline.animationTracks.size(); ++i) {
    const AnimationTrack& track = timeline.animationTracks[i];
    Transform* target = track.target.get();
    if (!target) {
      // insert reports whether the key is new, which limits the warning to once per track index
      // instead of once per frame.
      if (warned_.insert(Str("animation track ", i)).second)
        LogWarning(Str("animation track ", i, " has no target; it is skipped"));
      continue;
    }
    // The clip that started last at t.
    int at = -1;
    for (std::size_t c = 0; c < track.clips.size(); ++c)
      if (track.clips[c].start <= t && (at < 0 || track.clips[c].start >= track.clips[std::size_t(at)].start))
        at = int(c);
    if (at < 0) continue;
    const TimelineClip& placed = track.clips[std::size_t(at)];
    auto& clipBindings = bindings_[i];
    clipBindings.resize(track.clips.size());
    ClipBinding& binding = clipBindings[std::size_t(at)];
    // Bindings are cached per track and clip, and are rebuilt only when the clip or the target is
    // no longer the one bound.
    if (!binding.BoundTo(placed.clip, target)) binding.Bind(placed.clip, target, logCategory());
    // With start 2, clipIn 1 and a clip of length 5, the placed length is 4: t = 4 reads the clip
    // at 3, and any t from 6 on reads it at 5. The inner max keeps the upper bound from falling
    // below 0 when clipIn exceeds the clip's length, as clamp needs ordered bounds.
    const double local = std::clamp(t - placed.start, 0.0, double(std::max(0.0f, placed.Duration()))) + placed.clipIn;
    BonePoses pose;
    binding.Sample(placed.clip, ClipTime(placed.clip, local), pose);
    ApplyPose(pose);
  }

  for (const ActivationTrack& track : timeline.activationTracks) {
    GameObject* target = track.target.get();
    if (!target) continue;
    bool active = false;
    for (const TimeRange& r : track.ranges) active = active || (r.start <= t && t < r.end);
    // Must come before Switch, or the state to revert to would already be overwritten.
    Remember(target);
    Switch(target, active);
  }

  for (const CameraTrack& track : timeline.cameraTracks) {
    // The shot that started last; after it ends it holds until the next.
    const CameraShot* shot = nullptr;
    for (const CameraShot& s : track.shots)
      if (s.start <= t && (!shot || s.start >= shot->start)) shot = &s;
    if (!shot) continue;
    // Off first, so two cameras are never on together.
    for (const CameraShot& s : track.shots)
      if (GameObject* camera = s.camera.get(); camera && camera != shot->camera.get()) {
        // The current shot's camera is skipped even where other shots also use it, so it is not
        // turned off and on again each frame.
        Remember(camera);
        Switch(camera, false);
      }
    if (GameObject* camera = shot->camera.get()) {
      Remember(camera);
      Switch(camera, true);
    }
  }
}

void TimelinePlayer::FireBetween(double from, double to, bool includeStart) {
  // The start is normally left out and the end included, so steps 0 to 1 and 1 to 2 fire a cue at
  // 1 once.
  auto passes = [&](double t) { return (includeStart && t == from) || (t > from && t <= to); };
  struct Due {
    float time;
    const SoundCue* cue;
    const TimelineSignal* signal;
  };
  std::vector<Due> due;
  for (const AudioTrack& track : timeline.audioTracks)
    for (const SoundCue& c : track.cues)
      if (passes(c.time)) due.push_back(Due{c.time, &c, nullptr});
  for (const SignalTrack& track : timeline.signalTracks)
    for (const TimelineSignal& s : track.signals)
      if (passes(s.time)) due.push_back(Due{s.time, nullptr, &s});
  if (due.empty()) return;
  // Stable, so entries at the same time keep the order they were collected in: sounds before
  // signals.
  std::stable_sort(due.begin(), due.end(), [](const Due& a, const Due& b) { return a.time < b.time; });

  // Copied out: a receiver may change the timeline or stop this player.
  struct Fire {
    std::string name;
    Vec3 position;
    Handle<GameObject> receiver;
    AnimationEvent event;
    bool sound;
  };
  std::vector<Fire> fires;
  for (const Due& d : due) {
    if (d.cue) {
      Transform* at = d.cue->at.get();
      fires.push_back(Fire{d.cue->group, at ? at->position() : transform()->position(), {}, {}, true});
    } else {
      GameObject* receiver = d.signal->receiver ? d.signal->receiver.get() : gameObject();
      AnimationEvent e;
      e.time = d.signal->time;
      e.function = d.signal->function;
      e.stringParameter = d.signal->parameter;
      fires.push_back(Fire{d.signal->function, Vec3(0), Handle<GameObject>(receiver), e, false});
    }
  }
  AnimationSystem& system = AnimationSystem::Of(engine());
  for (const Fire& f : fires) {
    if (f.sound) {
      system.PlaySound(f.name, f.position);
      continue;
    }
    // Looked up again here because an earlier signal in this batch may have destroyed the
    // receiver.
    GameObject* receiver = f.receiver.get();
    if (!receiver) continue;
    if (SendAnimationEvent(*receiver, f.event) == 0 && warned_.insert("signal:" + f.name).second)
      LogWarning("timeline signal '" + f.name + "' has no receiver on '" + receiver->name() + "'");
  }
}

void TimelinePlayer::AdvanceAnimation(float gameDt, float realDt) {
  if (!playing_) return;
  const double length = duration();
  const double before = time_;
  const bool includeStart = fresh_;
  fresh_ = false;
  time_ += unscaledTime ? realDt : gameDt;
  if (time_ < length) {
    // Tracks go first, so signal receivers run after the timeline has been applied for this time.
    ApplyTracks(time_);
    FireBetween(before, time_, includeStart);
    return;
  }
  switch (wrapMode) {
    case TimelineWrap::Hold:
      time_ = length;
      ApplyTracks(time_);
      FireBetween(before, time_, includeStart);
      return;
    case TimelineWrap::Loop:
      if (length > 0) {
        // With length 4, a step from 3.5 to 4.5 fires what lies after 3.5 up to 4, wraps to 0.5,
        // then fires 0 to 0.5 with 0 included.
        FireBetween(before, length, includeStart);
        if (!playing_) return;  // a signal stopped it
        time_ = std::fmod(time_ - length, length);
        ApplyTracks(time_);
        FireBetween(0, time_, true);
        return;
      }
      // A loop of length 0 cannot be wrapped, as fmod by 0 gives NaN, so it ends like None.
      [[fallthrough]];
    case TimelineWrap::None:
      time_ = length;
      ApplyTracks(time_);
      FireBetween(before, time_, includeStart);
      Stop();
      return;
  }
}

}  // namespace engine
