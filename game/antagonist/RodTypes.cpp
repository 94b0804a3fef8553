/*
 * Turns Rod's states and targets into names through two fixed tables, and state names back into
 * states.
 */
#include "game/antagonist/RodTypes.h"

#include "game/util/EnumNames.h"

namespace velorin {
namespace {

// Each row serves both directions, so renaming a state here also changes what ParseRodState
// accepts from scene files and playtests. A new state needs its own row and a table size above 14.
constexpr EnumNameTable<RodState, 14> kStates{{
    {RodState::NONE, "NONE"},
    {RodState::IDLE, "IDLE"},
    {RodState::LOOKING_AROUND, "LOOKING_AROUND"},
    {RodState::SEEN_PLAYER, "SEEN_PLAYER"},
    {RodState::FOLLOWING_PLAYER, "FOLLOWING_PLAYER"},
    {RodState::GO_TO_HIDE, "GO_TO_HIDE"},
    {RodState::FOLLOWING_LAST_SEEN_POSITION, "FOLLOWING_LAST_SEEN_POSITION"},
    {RodState::FOLLOWING_LAST_HEARD_POSITION, "FOLLOWING_LAST_HEARD_POSITION"},
    {RodState::RANDOM_WAY, "RANDOM_WAY"},
    {RodState::ATTACK, "ATTACK"},
    {RodState::HEAR_NOISE, "HEAR_NOISE"},
    {RodState::SLEEP, "SLEEP"},
    {RodState::DEAD, "DEAD"},
    {RodState::HIT, "HIT"},
}};

constexpr EnumNameTable<RodTarget, 7> kTargets{{
    {RodTarget::NONE, "NONE"},
    {RodTarget::PLAYER, "PLAYER"},
    {RodTarget::RANDOM, "RANDOM"},
    {RodTarget::DOOR, "DOOR"},
    {RodTarget::NOISE, "NOISE"},
    {RodTarget::LAST_SEEN_PLAYER_POSITION, "LAST_SEEN_PLAYER_POSITION"},
    {RodTarget::SLEEP, "SLEEP"},
}};

}  // namespace

std::string_view RodStateName(RodState state) {
  return NameOf(kStates, state);
}

bool ParseRodState(std::string_view name, RodState& out) {
  auto v = ValueOf(kStates, name);
  // An unknown name leaves `out` as the caller set it, so a default put there beforehand survives.
  if (!v) return false;
  out = *v;
  return true;
}

std::string_view RodTargetName(RodTarget target) {
  return NameOf(kTargets, target);
}

}  // namespace velorin
