#pragma once
// One authored passage of an animation action. It lives with the action that
// owns it, so the world needs nothing from the player of the passage.

#include "engine/core/Handle.h"
#include "engine/core/TypeRegistry.h"
#include "engine/motion/AnimationClip.h"

namespace velorin {

// Where the camera goes first, what it hangs from while its clip plays, and
// where the passage ends.
struct AnimationActionData {
  engine::Handle<engine::Transform> parent;  // empty: startPoint
  engine::Handle<engine::Transform> startPoint;
  engine::Handle<engine::Transform> endPoint;
  engine::AnimationClip actionAnimation;  // played by name on the player camera

  static void Reflect(engine::TypeBuilder<AnimationActionData>& t);
};

}  // namespace velorin
