/*
 * Works out how long a timeline lasts: an authored duration above zero wins, otherwise the latest
 * end found across the five kinds of track, and an asset with nothing placed on it lasts 0.
 */
#include "engine/motion/Timeline.h"

#include <algorithm>

namespace engine {

float TimelineAsset::Duration() const {
  if (duration > 0) return duration;
  float end = 0;
  for (const auto& t : animationTracks)
    for (const auto& c : t.clips) end = std::max(end, c.start + c.Duration());
  for (const auto& t : activationTracks)
    for (const auto& r : t.ranges) end = std::max(end, r.end);
  for (const auto& t : cameraTracks)
    for (const auto& s : t.shots) end = std::max(end, s.end);
  for (const auto& t : audioTracks)
    for (const auto& c : t.cues) end = std::max(end, c.time);
  for (const auto& t : signalTracks)
    for (const auto& s : t.signals) end = std::max(end, s.time);
  return end;
}

}  // namespace engine
