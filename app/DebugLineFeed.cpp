/*
 * Once a frame, pushes other modules' lines into the renderer's list, and does nothing while there
 * is no renderer or it is not drawing. The renderer's enabled flag overrides the per-surface flags
 * without changing them, but the physics flag is really switched and later put back.
 */
#include "app/DebugLineFeed.h"

#include "engine/core/Engine.h"
#include "engine/navigation/NavAgent.h"
#include "engine/navigation/NavDebugDraw.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/RenderSystem.h"

namespace velorin::app {

void DebugLineFeed::LateUpdate() {
  auto* render = engine::RenderSystem::Of(engine_);
  if (!render || !render->drawing()) return;
  engine::DebugLines& lines = render->debugLines();
  const bool all = lines.enabled;

  if (auto* physics = engine::PhysicsWorld::Of(engine_)) {
    // The debug view shows the colliders too, from the next frame on.
    if (all && !physics->debugDraw) {
      physics->debugDraw = true;
      // Set only when the flag was off before, so leaving the debug view does not switch off
      // outlines that --physics-debug had already turned on.
      physicsForced_ = true;
    } else if (!all && physicsForced_) {
      physics->debugDraw = false;
      physicsForced_ = false;
    }
    if (physics->debugDraw) lines.AddLinesAlways(physics->debugLines());
  }

  for (engine::NavMeshSurface* s : engine_.FindObjectsOfType<engine::NavMeshSurface>())
    if (s->isActiveAndEnabled() && (all || s->showDebug)) lines.AddLinesAlways(s->DebugLines());
  std::vector<engine::NavDebugLine> path;
  for (engine::NavAgent* a : engine_.FindObjectsOfType<engine::NavAgent>()) {
    engine::NavMeshSurface* s = a->isActiveAndEnabled() ? a->surface() : nullptr;
    if (s && (all || s->showDebug)) engine::AppendNavPathLines(*a, path);
  }
  lines.AddLinesAlways(path);
}

}  // namespace velorin::app
