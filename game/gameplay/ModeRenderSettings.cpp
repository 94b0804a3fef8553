/*
 * Works in two steps: ModeRenderSettings computes a mode's values without touching the engine, and
 * ApplyRenderSettings writes them out.
 */
#include "game/gameplay/ModeRenderSettings.h"

#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"

namespace velorin {

GameplayRenderSettings ModeRenderSettings(GameMode mode, bool forCutScene, float start, float end) {
  GameplayRenderSettings r;
  if (mode == GameMode::EXTREME) {
    r.fog = true;
    r.linearFog = true;
    r.fogColor = engine::Color(0, 0, 0, 1);
    // In a cut-scene, start 20 and end 30 give fog from 20 to 30 and a far plane at 45. In play
    // both arguments are ignored: 6 to 9, far plane 15. Keep the far plane beyond the fog's end,
    // or geometry is cut off before the fog hides it.
    r.fogStartDistance = forCutScene ? start : 6.0f;
    r.fogEndDistance = forCutScene ? end : 9.0f;
    r.farClipPlane = forCutScene ? 45.0f : 15.0f;
    r.flatBlackAmbient = true;
    r.skybox = false;
  } else {
    r.fog = false;
    r.farClipPlane = 300.0f;
  }
  return r;
}

void ApplyRenderSettings(engine::Engine& engine, const GameplayRenderSettings& settings, engine::Camera* camera) {
  // Done before the renderer is looked up, so the clip plane changes even without one.
  if (camera) camera->farClipPlane = settings.farClipPlane;
  engine::RenderSystem* render = engine::RenderSystem::Of(engine);
  if (!render) return;
  engine::RenderSettings& r = render->settings;
  r.fog = settings.fog;
  if (settings.fog) {
    r.fogColor = settings.fogColor;
    r.fogStartDistance = settings.fogStartDistance;
    r.fogEndDistance = settings.fogEndDistance;
  }
  // The other modes leave the scene's ambient light and sky as they are.
  if (settings.flatBlackAmbient) {
    r.ambientMode = engine::AmbientMode::Flat;
    r.ambientSkyColor = engine::Color(0, 0, 0, 1);
    r.skybox = false;
  }
}

}  // namespace velorin
