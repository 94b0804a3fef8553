#pragma once
// Lights: one directional light (the sun or the moon; the brightest one
// casts the shadows) and point lights (lamps), added to the ambient light of
// the render settings. Lights shine from their transform: a directional
// light along its forward, a point light from its position out to its range.

#include "engine/core/Color.h"
#include "engine/core/Component.h"

namespace engine {

enum class LightType { Directional, Point };

class Light final : public Component {
 public:
  const char* typeName() const override { return "Light"; }

  LightType type = LightType::Directional;
  Color color = Color::White();
  float intensity = 1.0f;
  float range = 10.0f;          // point lights: no light beyond this distance
  bool shadows = false;         // directional lights, when the quality level has shadows
  float shadowStrength = 0.8f;  // 1: nothing of this light reaches the shadow
};

}  // namespace engine
