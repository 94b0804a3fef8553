#pragma once
// Binding clips to a hierarchy, sampling and blending poses, and finding the
// events a stretch of playback passed. Shared by the animator, legacy clip
// playback and timelines.

#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/motion/AnimationClip.h"

namespace engine {

class Transform;

// The local pose of one animated transform. Channels a clip does not drive
// hold the transform's current values.
struct BonePose {
  Transform* bone = nullptr;
  Vec3 position{0};
  Quat rotation{1, 0, 0, 0};
  Vec3 scale{1};
  bool active = true;
  bool hasPosition = false;
  bool hasRotation = false;
  bool hasScale = false;
  bool hasActive = false;
};
using BonePoses = std::vector<BonePose>;

// A clip's curves resolved to the transforms below one root.
class ClipBinding {
 public:
  // Paths that lead nowhere are warned about once, under logCategory.
  void Bind(const AnimationClip& clip, Transform* root, const std::string& logCategory);
  // Bound to this root for a clip with this many curves.
  bool BoundTo(const AnimationClip& clip, const Transform* root) const;
  void Reset() {
    bones_.clear();
    curveBone_.clear();
    trackBone_.clear();
    tracks_.reset();
    root_ = nullptr;
  }

  // The pose at clip-local time `time` (bones destroyed since binding are skipped).
  void Sample(const AnimationClip& clip, float time, BonePoses& out) const;

 private:
  struct Bone {
    Handle<Transform> transform;
  };
  std::vector<Bone> bones_;
  int BoneAt(const std::string& path, const AnimationClip& clip, std::vector<std::string>& paths,
             const std::string& logCategory);
  std::vector<int> curveBone_;                            // per curve: index into bones_, -1 when unresolved
  std::vector<int> trackBone_;                            // the same per sampled track
  std::shared_ptr<const std::vector<ClipTrack>> tracks_;  // the ones bound
  const Transform* root_ = nullptr;
};

void ApplyPose(const BonePoses& pose);
// Applies `from` blended towards `to` by weight w (0: all `from`, 1: all `to`).
void ApplyBlend(const BonePoses& from, const BonePoses& to, float w);

// Clip-local time at a play time (seconds since the clip started): looping
// clips wrap, others stop at their end.
float ClipTime(const AnimationClip& clip, double playTime);

// The events playback passed going from play time `from` to `to`, in order;
// an event exactly at `from` counts only when includeStart. A looping clip
// yields each event once per pass (at most 16 passes per call).
void CollectEvents(const AnimationClip& clip, double from, double to, bool includeStart,
                   std::vector<const AnimationEvent*>& out);

}  // namespace engine
