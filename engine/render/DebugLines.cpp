/*
 * Finds the running renderer's line list and breaks a box into twelve edges for it.
 */
#include "engine/render/DebugLines.h"

#include "engine/render/RenderSystem.h"

namespace engine {

DebugLines* DebugLines::Get() {
  RenderSystem* rs = RenderSystem::Get();
  return rs ? &rs->debugLines() : nullptr;
}

void DebugLines::AddBox(const Vec3& center, const Vec3& h, const Color& c) {
  if (!enabled) return;
  Vec3 p[8];
  // Bits 0, 1 and 2 pick the x, y and z side: corner 5 is +x, -y, +z.
  for (int i = 0; i < 8; ++i) p[i] = center + Vec3(i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z);
  const int edges[12][2] = {{0, 1}, {2, 3}, {4, 5}, {6, 7}, {0, 2}, {1, 3},
                            {4, 6}, {5, 7}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
  for (const auto& e : edges) AddLine(p[e[0]], p[e[1]], c);
}

}  // namespace engine
