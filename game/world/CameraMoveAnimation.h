#pragma once
// The walking animation of the first-person camera (head bob). It sits on
// the camera object with an animator whose controller has a float "Speed"
// (the player's forward input) and a bool "animation" (bob on or off). The
// walking clips carry "PlayStepSound" events, which ask the player
// controller for a footstep on the current surface.

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/motion/AnimationEventReceiver.h"
#include "game/util/ManagerInstance.h"

namespace engine {
class Animator;
}

namespace velorin {

class CameraMoveAnimation : public engine::Component,
                            public engine::AnimationEventReceiver,
                            public ManagerInstance<CameraMoveAnimation> {
 public:
  const char* typeName() const override { return "CameraMoveAnimation"; }

  // |last speed handed in|: the loudness of the next footstep.
  float lastSpeed = 0;

  CameraMoveAnimation();

  // Every frame from the player controller, with its forward input.
  void SetSpeedForAnimator(float s);
  // Bob on (play) or off (hidden, attacked, driving).
  void SetAnimationState(bool state);
  void SetHiddenTrigger() {}
  // The walking clips' footstep event.
  void PlayStepSound();

  void Awake() override;
  void OnDestroy() override;
  ~CameraMoveAnimation() override;

 private:
  engine::Animator* anim() const;
};

void RegisterCameraAnimationTypes(engine::TypeRegistry& types);

}  // namespace velorin
