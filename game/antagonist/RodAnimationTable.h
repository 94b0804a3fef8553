#pragma once
// What each of Rod's animations plays and the walking speed it sets, by
// posture and game mode, and the capsule of each posture.

#include <optional>
#include <string_view>

#include "engine/navigation/AgentMover.h"
#include "game/antagonist/RodTypes.h"
#include "game/core/GameTypes.h"

namespace velorin::rod {

struct AnimationChoice {
  std::string_view state;      // "" for capsule only
  std::optional<float> speed;  // the agent's maximum speed, when the animation sets one
  float fade = 0.2f;           // cross-fade, seconds
  bool mayPlayLookSound = false;
};

AnimationChoice ChooseAnimation(RodAnimation animation, StandUpState posture, GameMode mode, bool doubleDoor);

// Standing 1.55 m with its centre 0.75 m up; crouching 0.4 m, centre 0.28 m up.
engine::AgentCapsule CapsuleFor(StandUpState posture, float radius);

// The chase and search pace of a mode: running in HARD and EXTREME.
RodAnimation ChaseAnimation(GameMode mode);

}  // namespace velorin::rod
