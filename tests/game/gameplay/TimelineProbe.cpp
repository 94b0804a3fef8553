/*
 * Passes two queries straight on to the timeline player, which must not be null.
 */
#include "TimelineProbe.h"

#include "engine/motion/TimelinePlayer.h"

namespace velorin::test {

float DurationOf(const engine::TimelinePlayer* timeline) {
  return timeline->duration();
}

engine::GameObject* ObjectOf(const engine::TimelinePlayer* timeline) {
  return timeline->gameObject();
}

}  // namespace velorin::test
