/*
 * Finds the engine's event hub or adds it on the first call, so all callers with one engine share
 * the same signals.
 */
#include "game/core/GameEvents.h"

#include <memory>

namespace velorin {

GameEvents& GameEvents::Of(engine::Engine& engine) {
  if (auto* events = engine.GetSystem<GameEvents>()) return *events;
  return *engine.AddSystem(std::make_unique<GameEvents>());
}

}  // namespace velorin
