#pragma once
// Hands the renderer the debug lines of the other modules each frame: the
// navigation meshes, links and agents' paths of surfaces with showDebug set
// (or all of them while the debug view is on).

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
};

}  // namespace velorin::app
