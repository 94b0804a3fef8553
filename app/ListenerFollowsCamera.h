#pragma once
// Keeps the audio listener on the active camera (the enabled one drawn
// last), so sounds pan and fade as the player sees the world.

#include "engine/core/EngineSystem.h"

namespace engine {
class Engine;
}

namespace velorin::app {

class ListenerFollowsCamera final : public engine::EngineSystem {
 public:
  explicit ListenerFollowsCamera(engine::Engine& engine) : engine_(engine) {}
  const char* systemName() const override { return "ListenerFollowsCamera"; }
  // Before LateUpdate, where the audio manager moves the listener.
  void Update() override;

 private:
  engine::Engine& engine_;
};

}  // namespace velorin::app
