#pragma once
// Who plays an animation action's passage: the scene's gameplay controller,
// seen by the action only through these hooks. The controller takes the
// slot when it wakes and gives it back when it goes.

#include "game/world/AnimationActionData.h"

namespace velorin {

class UseAnimationAction;

class AnimationActionHost {
 public:
  static inline AnimationActionHost* current = nullptr;

  virtual void OnDoAnimationAction(UseAnimationAction* action, const AnimationActionData& data) = 0;
  virtual void OnStartAnimationAction(UseAnimationAction* action) = 0;
  virtual void OnEndAnimationAction(UseAnimationAction* action) = 0;

 protected:
  ~AnimationActionHost() = default;
  void ClaimHost() { current = this; }
  void ReleaseHost() {
    if (current == this) current = nullptr;
  }
};

}  // namespace velorin
