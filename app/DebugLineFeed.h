#pragma once
// Hands the renderer the debug lines of the other modules each frame: the
// physics outlines while the world's debugDraw is set (--physics-debug), the
// navigation meshes, links and agents' paths of surfaces with showDebug set,
// and all of them while the renderer's debug view (F4) is on. Added after
// the physics world, so its lines of this frame are ready.

#include "engine/core/EngineSystem.h"

namespace engine {
class Engine;
}

namespace velorin::app {

class DebugLineFeed final : public engine::EngineSystem {
 public:
  explicit DebugLineFeed(engine::Engine& engine) : engine_(engine) {}
  const char* systemName() const override { return "DebugLineFeed"; }
  void LateUpdate() override;

 private:
  engine::Engine& engine_;
  bool physicsForced_ = false;  // the debug view switched the physics outlines on
};

}  // namespace velorin::app
