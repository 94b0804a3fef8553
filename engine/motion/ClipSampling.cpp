/*
 * Turns clips into transform changes. Bind resolves the paths of curves and tracks to bones once;
 * Sample then evaluates them at a clip time into a list of poses without touching any transform,
 * and ApplyPose or ApplyBlend writes that list. Each pose carries flags for the channels the clip
 * drives, and only those are written. ClipTime folds a running play time into the clip, while
 * CollectEvents works on the unfolded time so that it can count whole passes.
 */
#include "engine/motion/ClipSampling.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace engine {

int ClipBinding::BoneAt(const std::string& path, const AnimationClip& clip, std::vector<std::string>& paths,
                        const std::string& logCategory) {
  // paths and bones_ grow together, so an index into one fits the other. A path that is not found
  // is stored as well, which limits its warning to one per Bind.
  auto found = std::find(paths.begin(), paths.end(), path);
  const int index = int(found - paths.begin());
  if (found == paths.end()) {
    Transform* t = path.empty() ? const_cast<Transform*>(root_) : root_->Find(path);
    if (!t)
      Log::Warning(logCategory, Str("clip '", clip.name, "': no object at path '", path, "' below '",
                                    root_->gameObject()->name(), "'"));
    paths.push_back(path);
    bones_.push_back(Bone{Handle<Transform>(t)});
  }
  return bones_[std::size_t(index)].transform ? index : -1;
}

void ClipBinding::Bind(const AnimationClip& clip, Transform* root, const std::string& logCategory) {
  Reset();
  root_ = root;
  if (!root) return;
  std::vector<std::string> paths;
  for (const ClipCurve& c : clip.curves) curveBone_.push_back(BoneAt(c.path, clip, paths, logCategory));
  // Kept so that BoundTo and Sample notice when the clip has been given another set of tracks.
  tracks_ = clip.tracks;
  if (tracks_)
    for (const ClipTrack& t : *tracks_) trackBone_.push_back(BoneAt(t.path, clip, paths, logCategory));
}

bool ClipBinding::BoundTo(const AnimationClip& clip, const Transform* root) const {
  // Compares the number of curves, not their paths, so a path edited in place needs a new Bind.
  return root_ == root && root && curveBone_.size() == clip.curves.size() && tracks_ == clip.tracks;
}

void ClipBinding::Sample(const AnimationClip& clip, float time, BonePoses& out) const {
  out.clear();
  if (curveBone_.size() != clip.curves.size() || tracks_ != clip.tracks) return;
  // One entry per bone, in binding order; -1 until the bone's first curve.
  std::vector<int> slot(bones_.size(), -1);
  // Runs parallel to out. The angles of a bone come from separate curves, so they are gathered
  // here and made into one rotation at the end; an axis without a curve keeps the transform's
  // present angle.
  std::vector<Vec3> euler;
  // Adds the bone's pose on first request, filled with what the transform holds now. The pointer
  // lasts only until the next pose is added, as out may reallocate.
  auto poseOf = [&](int b) -> BonePose* {
    Transform* t = bones_[std::size_t(b)].transform.get();
    if (!t) return nullptr;
    if (slot[std::size_t(b)] < 0) {
      slot[std::size_t(b)] = int(out.size());
      BonePose p;
      p.bone = t;
      p.position = t->localPosition();
      p.rotation = t->localRotation();
      p.scale = t->localScale();
      p.active = t->gameObject()->activeSelf();
      out.push_back(p);
      euler.push_back(t->localEulerAngles());
    }
    return &out[std::size_t(slot[std::size_t(b)])];
  };
  for (std::size_t i = 0; i < clip.curves.size(); ++i) {
    const int b = curveBone_[i];
    if (b < 0) continue;
    BonePose* pose = poseOf(b);
    if (!pose) continue;
    const std::size_t s = std::size_t(slot[std::size_t(b)]);
    BonePose& p = *pose;
    const float v = clip.curves[i].curve.Evaluate(time);
    switch (clip.curves[i].property) {
      case ClipProperty::PositionX: p.position.x = v, p.hasPosition = true; break;
      case ClipProperty::PositionY: p.position.y = v, p.hasPosition = true; break;
      case ClipProperty::PositionZ: p.position.z = v, p.hasPosition = true; break;
      case ClipProperty::RotationX: euler[s].x = v, p.hasRotation = true; break;
      case ClipProperty::RotationY: euler[s].y = v, p.hasRotation = true; break;
      case ClipProperty::RotationZ: euler[s].z = v, p.hasRotation = true; break;
      case ClipProperty::ScaleX: p.scale.x = v, p.hasScale = true; break;
      case ClipProperty::ScaleY: p.scale.y = v, p.hasScale = true; break;
      case ClipProperty::ScaleZ: p.scale.z = v, p.hasScale = true; break;
      case ClipProperty::Active: p.active = v >= 0.5f, p.hasActive = true; break;
    }
  }
  for (std::size_t s = 0; s < out.size(); ++s)
    if (out[s].hasRotation) out[s].rotation = math::Euler(euler[s]);
  // Sampled tracks after the curves: they are whole rotations, not angles.
  if (!tracks_) return;
  for (std::size_t i = 0; i < tracks_->size(); ++i) {
    const int b = trackBone_[i];
    if (b < 0) continue;
    BonePose* p = poseOf(b);
    if (!p) continue;
    const ClipTrack& track = (*tracks_)[i];
    const Vec4 v = track.Sample(time);
    switch (track.target) {
      case TrackTarget::Position: p->position = Vec3(v), p->hasPosition = true; break;
      // The track stores w last, while the quaternion constructor takes it first. Normalised
      // because the sampled numbers need not have unit length.
      case TrackTarget::Rotation: p->rotation = glm::normalize(Quat(v.w, v.x, v.y, v.z)), p->hasRotation = true; break;
      case TrackTarget::Scale: p->scale = Vec3(v), p->hasScale = true; break;
    }
  }
}

namespace {

void Write(const BonePose& p) {
  if (p.hasPosition) p.bone->SetLocalPosition(p.position);
  if (p.hasRotation) p.bone->SetLocalRotation(p.rotation);
  if (p.hasScale) p.bone->SetLocalScale(p.scale);
  if (p.hasActive && p.bone->gameObject()->activeSelf() != p.active) p.bone->gameObject()->SetActive(p.active);
}

BonePose Current(Transform* t) {
  BonePose p;
  p.bone = t;
  p.position = t->localPosition();
  p.rotation = t->localRotation();
  p.scale = t->localScale();
  p.active = t->gameObject()->activeSelf();
  return p;
}

// w runs from 0 for a to 1 for b. When both sides drive the active switch, a decides below 0.5 and
// b from 0.5 on.
BonePose Mix(const BonePose& a, const BonePose& b, float w) {
  BonePose m = b;
  m.position = a.position + (b.position - a.position) * w;
  m.rotation = glm::slerp(a.rotation, b.rotation, w);
  m.scale = a.scale + (b.scale - a.scale) * w;
  m.hasPosition = a.hasPosition || b.hasPosition;
  m.hasRotation = a.hasRotation || b.hasRotation;
  m.hasScale = a.hasScale || b.hasScale;
  m.hasActive = a.hasActive || b.hasActive;
  // The heavier side decides a switch; a side that does not drive it defers.
  if (a.hasActive && (!b.hasActive || w < 0.5f)) m.active = a.active;
  return m;
}

}  // namespace

void ApplyPose(const BonePoses& pose) {
  for (const BonePose& p : pose) Write(p);
}

void ApplyBlend(const BonePoses& from, const BonePoses& to, float w) {
  w = math::Clamp01(w);
  std::vector<bool> used(from.size(), false);
  for (const BonePose& b : to) {
    auto it = std::find_if(from.begin(), from.end(), [&](const BonePose& a) { return a.bone == b.bone; });
    if (it != from.end()) {
      used[std::size_t(it - from.begin())] = true;
      Write(Mix(*it, b, w));
    } else {
      // Only the new pose drives this bone, so it blends from the transform's present value; bones
      // only the old pose drives blend toward theirs below.
      Write(Mix(Current(b.bone), b, w));
    }
  }
  for (std::size_t i = 0; i < from.size(); ++i)
    if (!used[i]) Write(Mix(from[i], Current(from[i].bone), w));
}

float ClipTime(const AnimationClip& clip, double playTime) {
  const double length = clip.Length();
  if (length <= 0 || playTime <= 0) return 0.0f;
  if (!clip.loop) return float(std::min(playTime, length));
  // A play time of 5 in a looping clip of 2 seconds gives 1; exactly 2 gives 0.
  return float(playTime - std::floor(playTime / length) * length);
}

void CollectEvents(const AnimationClip& clip, double from, double to, bool includeStart,
                   std::vector<const AnimationEvent*>& out) {
  // Time running backwards yields no events.
  if (clip.events.empty() || to < from || (to == from && !includeStart)) return;
  std::vector<const AnimationEvent*> sorted;
  for (const AnimationEvent& e : clip.events) sorted.push_back(&e);
  std::stable_sort(sorted.begin(), sorted.end(),
                   [](const AnimationEvent* a, const AnimationEvent* b) { return a->time < b->time; });
  // The start is open and the end closed, so an event on the border of two steps is sent by the
  // first alone.
  auto passes = [&](double t) { return (includeStart && t == from) || (t > from && t <= to); };

  const double length = clip.Length();
  if (!clip.loop || length <= 0) {
    for (const AnimationEvent* e : sorted)
      if (passes(length > 0 ? std::min<double>(e->time, length) : e->time)) out.push_back(e);
    return;
  }
  constexpr int kMaxPasses = 16;
  // From 1.5 to 4.5 in a clip of 2 seconds covers passes 0 to 2; an event at 1 falls on 1, 3 and
  // 5, and only 3 is sent.
  double first = std::floor(from / length);
  const double last = std::floor(to / length);
  // A very long step keeps just the latest 16 passes: for passes 0 to 40 the loop starts at 25.
  if (last - first >= kMaxPasses) first = last - (kMaxPasses - 1);
  for (double pass = first; pass <= last; ++pass)
    for (const AnimationEvent* e : sorted) {
      // An event at the very end of a looping clip belongs to the pass it ends.
      const double at = pass * length + std::min<double>(e->time, length);
      if (passes(at)) out.push_back(e);
    }
}

}  // namespace engine
