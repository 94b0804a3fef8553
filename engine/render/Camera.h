#pragma once
// A camera renders the scene from its transform. Several cameras draw in
// order of depth, the highest last (on top); a camera at depth -1 is behind
// one at depth 0. The component's enabled switch (and its object's active
// flag) turns it on and off.

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Layers.h"
#include "engine/core/Math.h"

namespace engine {

class Engine;

enum class CameraClear {
  Skybox,      // the sky when the skybox is on, else the background colour (the fog colour under fog)
  SolidColor,  // the background colour
  DepthOnly,   // keeps what cameras below drew: overlays, a held item
  Nothing,
};

// Part of the screen, in fractions of its size, origin top left.
struct ViewportRect {
  float x = 0, y = 0, width = 1, height = 1;
};

struct Ray {
  Vec3 origin{0};
  Vec3 direction{0, 0, 1};
  Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

class Camera final : public Component {
 public:
  const char* typeName() const override { return "Camera"; }

  float fieldOfView = 60.0f;  // vertical, degrees
  float nearClipPlane = 0.1f;
  float farClipPlane = 1000.0f;
  float depth = 0.0f;
  CameraClear clearFlags = CameraClear::Skybox;
  Color backgroundColor = Color::FromBytes(0x1a, 0x1b, 0x2e);
  LayerMask cullingMask = kAllLayers;
  ViewportRect rect;

  // The enabled camera tagged "MainCamera", or null.
  static Camera* main();
  // The enabled camera drawn last (the highest depth; of equal depths the
  // later one), which is what the player sees; null when none is on.
  static Camera* Active(Engine& engine);

  Mat4 worldToCameraMatrix() const;
  Mat4 projectionMatrix(float aspect) const;
  // Width over height of this camera's part of the screen.
  float aspect() const;

  // Screen positions are pixels of the engine's screen, origin top left.
  Ray ScreenPointToRay(Vec2 pixel) const;
  // x, y in pixels; z is the distance in front of the camera (negative behind).
  Vec3 WorldToScreenPoint(const Vec3& world) const;
};

}  // namespace engine
