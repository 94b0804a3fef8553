#pragma once
// Scene-wide look: fog, ambient light, the sky, and the quality levels.
// The gameplay code changes these at any time; the next frame shows it.

#include <string>
#include <vector>

#include "engine/core/Color.h"

namespace engine {

enum class AmbientMode {
  Flat,      // ambientSkyColor from every direction
  Gradient,  // ambientSkyColor from above, ambientEquatorColor from the sides, ambientGroundColor from below
};

struct RenderSettings {
  // Linear fog by distance along the view: none at the start distance,
  // only fog colour at the end distance.
  bool fog = false;
  Color fogColor = Color::FromBytes(0x5c, 0x4a, 0x6a);
  float fogStartDistance = 0.0f;
  float fogEndDistance = 300.0f;

  AmbientMode ambientMode = AmbientMode::Gradient;
  Color ambientSkyColor = Color::FromBytes(0x74, 0x72, 0xb0);
  Color ambientEquatorColor = Color::FromBytes(0xa8, 0x80, 0x8c);
  Color ambientGroundColor = Color::FromBytes(0x40, 0x34, 0x48);
  float ambientIntensity = 1.0f;

  // The sky, drawn by cameras that clear to the skybox: a gradient from the
  // zenith down to the horizon and below, with a glow around the direction
  // the directional light comes from.
  bool skybox = true;
  Color skyTopColor = Color::FromBytes(0x23, 0x27, 0x5a);
  Color skyHorizonColor = Color::FromBytes(0xf2, 0x98, 0x6c);
  Color skyBottomColor = Color::FromBytes(0x36, 0x2c, 0x46);

  // Shadows are drawn out to this distance from the camera.
  float shadowDistance = 35.0f;
};

// One graphics quality level, applied from the next frame on.
struct QualityLevel {
  std::string name;
  float resolutionScale = 1.0f;  // the 3D view's share of the screen resolution
  int shadowMapSize = 0;         // 0: no shadows
  bool softShadows = false;
  int maxPointLights = 8;        // per camera, nearest first (8 at most)
  float particleDensity = 1.0f;  // share of the particles emitters emit
  // Sizes on screen are scaled by this when a mesh's level is picked: under
  // 1, coarser levels are drawn nearer.
  float levelBias = 1.0f;
  // Skinned meshes are scaled by this as well: each of their vertices is
  // blended between bones, so their coarser levels pay sooner.
  float skinnedLevelBias = 1.0f;
};

// Low (0), Medium (1), High (2).
std::vector<QualityLevel> DefaultQualityLevels();

}  // namespace engine
