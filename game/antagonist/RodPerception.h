#pragma once
// Rod's senses as plain functions of plain inputs: the hearing rule and its
// decay, the view cone, and what the first thing a sight or attack ray hit
// means. RodBehaviour feeds them from the scene; tests feed them tables.

#include <string_view>

#include "engine/core/Math.h"

namespace velorin::rod {

inline constexpr float kNoiseDecayPerSecond = 3.5f;
inline constexpr float kNoiseSumCeiling = 40.0f;
inline constexpr float kHearingExcessLimit = 50.0f;
inline constexpr float kViewConeHalfAngle = 90.0f;

// What a noise adds to the sum: grass muffles it to half.
float NoiseBySurface(std::string_view tag, float distance);

// Whether Rod, `distanceToRod` from a noise of reach `noiseDistance`, hears
// it with `noiseSum` (which already holds this noise): the part of the way
// the noise does not cover must be within the sum.
bool NoiseIsHeard(float distanceToRod, float noiseDistance, float noiseSum);

// One second of decay.
float DecayNoise(float noiseSum);

// Whether `point` lies within 90 degrees of `forward` seen from `eye`.
bool InViewCone(const engine::Vec3& eye, const engine::Vec3& forward, const engine::Vec3& point);

// Whether a ray's first hit (its tag, or "" for nothing hit) is the player:
// the body, or the kart while the player drives it.
bool HitIsPlayer(std::string_view firstHitTag, bool playerInKart);

}  // namespace velorin::rod
