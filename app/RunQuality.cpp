/*
 * Picks the run's quality level from the first source that applies: the --quality option, the
 * start-up scene's own manager, the stored setting, or the renderer's recommendation. Only the
 * option also adds a QualityHold, whose LateUpdate puts the level back whenever something has
 * changed it. ApplyRunQuality does nothing unless the renderer is already drawing, so the display
 * has to be attached first.
 */
#include "app/RunQuality.h"

#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SettingsStore.h"
#include "engine/render/RenderSystem.h"
#include "game/core/GameManager.h"

namespace velorin::app {

void ApplyRunQuality(engine::Engine& engine, engine::RenderSystem& render, const Options& options) {
  if (!render.drawing()) return;
  if (options.quality) {
    render.SetQualityLevel(*options.quality);
    engine.AddSystem(std::make_unique<QualityHold>(render, *options.quality));
    engine::Log::Info("Render", "drawing at " + render.quality().name + " (--quality)");
    return;
  }
  if (options.scene.empty()) return;  // the start-up scene's game manager applies the setting
  const char* key = GameManager::graphicsQualityKey;
  if (engine.settings().HasKey(key)) {
    render.SetQualityLevel(engine.settings().GetInt(key));
    engine::Log::Info("Render", "drawing at " + render.quality().name + " (the stored \"" + key + "\")");
  } else {
    // The recommended level is not written to the settings here.
    render.SetQualityLevel(render.RecommendedQualityLevel());
    engine::Log::Info("Render", "drawing at " + render.quality().name + " (no stored \"" + key +
                                    "\": the level chosen for this machine's renderer)");
  }
}

void QualityHold::LateUpdate() {
  if (render_.qualityLevel() == level_) return;
  // Logged on the first correction only, however often the level has to be put back.
  if (!told_)
    engine::Log::Info("Render", "--quality " + render_.qualityLevelAt(level_).name +
                                    " holds over the game's graphics setting in this run");
  told_ = true;
  render_.SetQualityLevel(level_);
}

}  // namespace velorin::app
