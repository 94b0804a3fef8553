#pragma once
// Rod's enumerations: his states (also each waypoint's arrival state), what
// his current destination is, the animations he asks for and his posture.

#include <string_view>

namespace velorin {

enum class RodState : int {
  NONE = 0,
  IDLE = 1,
  LOOKING_AROUND = 2,
  SEEN_PLAYER = 3,
  FOLLOWING_PLAYER = 4,
  GO_TO_HIDE = 5,
  FOLLOWING_LAST_SEEN_POSITION = 6,
  FOLLOWING_LAST_HEARD_POSITION = 7,
  RANDOM_WAY = 8,
  ATTACK = 9,
  HEAR_NOISE = 10,
  SLEEP = 11,
  DEAD = 12,
  HIT = 13,
};

// What Rod's destination is; it steers the choice of his next zone.
enum class RodTarget : int {
  NONE = 0,
  PLAYER = 1,
  RANDOM = 2,
  DOOR = 3,
  NOISE = 4,
  LAST_SEEN_PLAYER_POSITION = 5,
  SLEEP = 6
};

enum class RodAnimation : int {
  NONE = 0,
  IDLE = 1,
  RUN = 2,
  WALK = 3,
  ATTACK = 4,
  OPENING = 5,
  LOOKING = 6,
  WALK_FAST = 7,
  SCARE = 8,
  SLEEP = 9,
  HIT = 10,
  STAIRS_UP = 11,
  STAIRS_DOWN = 12,
};

enum class StandUpState : int { STANDUP = 0, CROUCH = 1 };

std::string_view RodStateName(RodState state);
// The state named as the playtests and the scene files write it; false for an unknown name.
bool ParseRodState(std::string_view name, RodState& out);
std::string_view RodTargetName(RodTarget target);

}  // namespace velorin
