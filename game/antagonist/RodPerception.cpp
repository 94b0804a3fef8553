/*
 * Works out Rod's senses from plain values and keeps no state: the caller holds the noise sum and
 * passes it back in.
 */
#include "game/antagonist/RodPerception.h"

#include <algorithm>

namespace velorin::rod {

float NoiseBySurface(std::string_view tag, float distance) {
  return tag == "Grass" ? distance * 0.5f : distance;
}

bool NoiseIsHeard(float distanceToRod, float noiseDistance, float noiseSum) {
  // With Rod 20 m away and a reach of 12 the excess is 8, so a sum of 8 is heard and 7 is not.
  float excess = std::clamp(distanceToRod - noiseDistance, 0.0f, kHearingExcessLimit);
  return std::clamp(excess - noiseSum, 0.0f, kHearingExcessLimit) == 0.0f;
}

float DecayNoise(float noiseSum) {
  if (noiseSum <= 0) return noiseSum;
  return std::clamp(noiseSum - kNoiseDecayPerSecond, 0.0f, kNoiseSumCeiling);
}

bool InViewCone(const engine::Vec3& eye, const engine::Vec3& forward, const engine::Vec3& point) {
  engine::Vec3 to = point - eye;
  // A point at the eye gives no direction to measure, so it counts as inside.
  if (glm::length(to) < 1e-6f) return true;
  return engine::math::Angle(to, forward) <= kViewConeHalfAngle;
}

bool HitIsPlayer(std::string_view firstHitTag, bool playerInKart) {
  return firstHitTag == "Player" || (playerInKart && firstHitTag == "Kart");
}

}  // namespace velorin::rod
