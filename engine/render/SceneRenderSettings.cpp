/*
 * Copies a scene's authored look over the render system's settings when the engine has one.
 */
#include "engine/render/SceneRenderSettings.h"

#include "engine/core/Engine.h"
#include "engine/render/RenderSystem.h"

namespace engine {

void SceneRenderSettings::Apply() {
  if (RenderSystem* rs = RenderSystem::Of(engine())) rs->settings = static_cast<const RenderSettings&>(*this);
}

}  // namespace engine
