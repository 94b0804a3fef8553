#include "engine/render/LevelOfDetail.h"

#include <algorithm>
#include <cmath>

namespace engine {

float ScreenShare(const Bounds& bounds, const Vec3& eye, const Mat4& proj) {
  const float radius = glm::length(bounds.extents);
  const bool orthographic = proj[3][3] == 1.0f;
  // proj[1][1] is 1 / tan(half the vertical field) (or 2 / the view's height when orthographic).
  if (orthographic) return radius * proj[1][1];
  const float distance = glm::length(bounds.center - eye);
  if (distance <= radius) return 1e9f;
  return radius * proj[1][1] / distance;
}

int PickLevel(float share, const std::vector<MeshLevel>& levels, int current) {
  const int count = int(levels.size());
  int level = std::clamp(current, 0, count);
  // Coarser while the size is clearly below the next level's threshold...
  while (level < count && share < levels[std::size_t(level)].below * (1.0f - kLevelHysteresis)) ++level;
  // ...finer while it is clearly above the current one's.
  while (level > 0 && share > levels[std::size_t(level - 1)].below * (1.0f + kLevelHysteresis)) --level;
  return level;
}

}  // namespace engine
