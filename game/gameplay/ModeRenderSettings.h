#pragma once
// The look a game mode gives a gameplay scene: EXTREME plays in close black
// fog with a short view, black flat ambient light and no sky; every other
// mode keeps the scene's own ambient light and sky, without fog. The
// gameplay controller asks for it when play starts and around cut-scenes;
// it goes to the renderer's settings and the player's camera.

#include "engine/core/Color.h"
#include "game/core/GameTypes.h"

namespace engine {
class Camera;
class Engine;
}  // namespace engine

namespace velorin {

struct GameplayRenderSettings {
  bool fog = false;
  bool linearFog = true;
  engine::Color fogColor = engine::Color(0, 0, 0, 1);
  float fogStartDistance = 0;
  float fogEndDistance = 300;
  // Flat ambient light with a black sky and no skybox; otherwise the scene's own.
  bool flatBlackAmbient = false;
  bool skybox = true;
  // The far clip plane of the player's camera.
  float farClipPlane = 300;
};

// The settings of a mode; `start` and `end` are the fog distances of a
// cut-scene in EXTREME.
// The fog of a cut-scene in EXTREME; outside cut-scenes the mode's own distances hold.
inline constexpr float kCutSceneFogStart = 13, kCutSceneFogEnd = 18;

GameplayRenderSettings ModeRenderSettings(GameMode mode, bool forCutScene, float start, float end);

// Gives them to the engine's renderer and to `camera` (may be null).
void ApplyRenderSettings(engine::Engine& engine, const GameplayRenderSettings& settings, engine::Camera* camera);

}  // namespace velorin
