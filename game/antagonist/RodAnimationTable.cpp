/*
 * Turns an animation request, a posture and a game mode into plain values: a clip name, an
 * optional speed and fade, and the capsule that fits the posture. The functions keep no state, so
 * a caller has to apply the result. An empty speed means that the choice sets none.
 */
#include "game/antagonist/RodAnimationTable.h"

#include <algorithm>

namespace velorin::rod {

AnimationChoice ChooseAnimation(RodAnimation animation, StandUpState posture, GameMode mode, bool doubleDoor) {
  const bool crouch = posture == StandUpState::CROUCH;
  switch (animation) {
    case RodAnimation::IDLE: return {crouch ? "idle_crouch" : "idle_normal", {}};
    case RodAnimation::RUN:
      // Crouched running shares the clip of crouched walking, and only the speed differs: 1.5 in
      // EXTREME, 0.8 in the other modes.
      if (crouch) return {"walk_crouch", mode == GameMode::EXTREME ? 1.5f : 0.8f};
      return {"run", 2.8f};
    case RodAnimation::WALK: return crouch ? AnimationChoice{"walk_crouch", 0.8f} : AnimationChoice{"walk_slow", 0.7f};
    case RodAnimation::WALK_FAST:
      return crouch ? AnimationChoice{"walk_crouch", 0.8f} : AnimationChoice{"walk_fast", 1.5f};
    case RodAnimation::ATTACK: return {crouch ? "attack_crouch" : "attack", {}};
    case RodAnimation::OPENING:
      if (crouch) return {"idle_crouch", {}};
      return {doubleDoor ? "open_doubledoor" : "open_single_door", {}};
    case RodAnimation::LOOKING: return {crouch ? "idle_crouch" : "idle_look", {}, 0.2f, true};
    case RodAnimation::SCARE: return {"scare", {}, 1.0f};
    case RodAnimation::SLEEP: return {"start_sleep", 0.0f};
    case RodAnimation::HIT: return {crouch ? "idle_crouch" : "start_hit", 0.0f};
    case RodAnimation::STAIRS_UP:
      // Stairs have no crouched clip, so the caller must stand him up first to get one.
      if (crouch) return {};
      return {"stairs_up", 1.5f};
    case RodAnimation::STAIRS_DOWN:
      if (crouch) return {};
      return {"stairs_down", 1.5f};
    case RodAnimation::NONE: return {};
  }
  return {};
}

engine::AgentCapsule CapsuleFor(StandUpState posture, float radius) {
  engine::AgentCapsule c;
  c.radius = radius;
  if (posture == StandUpState::CROUCH) {
    c.height = 0.4f;
    c.center = {0, 0.28f, 0};
    // With a height of 0.4 the limit is 0.2: a radius of 0.3 becomes 0.2, while 0.15 is kept.
    c.radius = std::min(radius, c.height * 0.5f);  // a capsule is never shorter than its two caps
  } else {
    c.height = 1.55f;
    c.center = {0, 0.75f, 0};
  }
  return c;
}

RodAnimation ChaseAnimation(GameMode mode) {
  return (mode == GameMode::HARD || mode == GameMode::EXTREME) ? RodAnimation::RUN : RodAnimation::WALK_FAST;
}

}  // namespace velorin::rod
