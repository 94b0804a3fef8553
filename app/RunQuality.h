#pragma once
// The quality level a run draws at. The game manager applies the player's
// stored setting, but only from the start-up scene: a --scene run would
// otherwise always draw at High, and --quality must outlast that manager.

#include "app/CommandLine.h"
#include "engine/core/EngineSystem.h"

namespace engine {
class Engine;
class RenderSystem;
}  // namespace engine

namespace velorin::app {

// Puts the level given by --quality, or for a --scene run the level a
// player of this machine would get, on `render`, and logs which.
void ApplyRunQuality(engine::Engine& engine, engine::RenderSystem& render, const Options& options);

// Holds --quality's level against the stored setting the game applies, after
// every update and before the frame is drawn; nothing is written back.
class QualityHold final : public engine::EngineSystem {
 public:
  QualityHold(engine::RenderSystem& render, int level) : render_(render), level_(level) {}
  const char* systemName() const override { return "QualityHold"; }
  void LateUpdate() override;

 private:
  engine::RenderSystem& render_;
  int level_;
  bool told_ = false;
};

}  // namespace velorin::app
