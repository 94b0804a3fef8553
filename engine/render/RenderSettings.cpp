/*
 * Supplies the built-in quality levels, ordered from lowest to highest; RenderSystem selects them
 * by index.
 */
#include "engine/render/RenderSettings.h"

namespace engine {

std::vector<QualityLevel> DefaultQualityLevels() {
  return {
      {"Low", 0.5f, 0, false, 2, 0.4f, 0.4f, 0.6f},
      {"Medium", 0.75f, 1024, false, 4, 0.7f, 0.75f},
      {"High", 1.0f, 2048, false, 8, 1.0f, 1.0f},
  };
}

}  // namespace engine
