#pragma once
// Plays an animation action (a rope, a ladder, a window climbed through):
// the player stops, the camera flies to the passage's start, hangs from its
// parent while the clip plays on it, and the body lands at the passage's
// end before control comes back. It lives beside the gameplay controller,
// which starts the passage from its OnDoAnimationAction hook.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "engine/core/TypeRegistry.h"
#include "engine/motion/AnimationClip.h"
#include "game/world/AnimationActionData.h"

namespace velorin {

class PlayerController;
class SimpleSmoothMouseLook;
class UseAnimationAction;

// Who takes part in a passage: the body, its look rig and the camera the clip moves.
struct AnimationActionRig {
  engine::Handle<PlayerController> player;
  engine::Handle<SimpleSmoothMouseLook> look;
  engine::Handle<engine::Transform> camera;
};

class AnimationActionPlayer : public engine::Component {
 public:
  const char* typeName() const override { return "AnimationActionPlayer"; }
  bool logEnabled = false;

  // The whole passage; `action` is told when it starts and ends.
  engine::Routine Play(engine::Handle<UseAnimationAction> action, AnimationActionData data, AnimationActionRig rig);
  // The camera hangs from the passage while its clip plays.
  engine::Routine MakeAnimationTransition(AnimationActionData data, engine::Handle<engine::Transform> camera);

  // Moves and turns a transform onto a target, or a place, over `duration`.
  static engine::Routine TweenToTransform(engine::Handle<engine::Transform> tweenTransform,
                                          engine::Handle<engine::Transform> target, float duration);
  static engine::Routine TweenToTransform(engine::Handle<engine::Transform> tweenTransform, engine::Vec3 pos,
                                          engine::Vec3 euler, float duration);

 private:
  void Trace(const std::string& line) const;
};

}  // namespace velorin
