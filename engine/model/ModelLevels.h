#pragma once
// Levels of detail in a model file. A node named "NAME_LOD1" (and
// "NAME_LOD2", ...) beside a node "NAME" holds a coarser copy of NAME's mesh:
// the same materials, the same skin, the same pose, fewer triangles. On load
// the level nodes leave the node tree (nothing spawns, collides or animates
// them) and their meshes become the levels of NAME's meshes, one per
// material. A malformed level (more triangles than the one before, a
// material missing or added, another skin or pose, a gap in the numbering)
// is listed in the model's problems, and NAME is drawn at full detail.

#include "engine/model/ModelData.h"

namespace engine {

// Below these shares of the view's height, levels 1, 2 and 3 are drawn.
inline constexpr float kLevelThresholds[] = {0.5f, 0.2f, 0.08f};

void TakeMeshLevels(ModelData& model);

}  // namespace engine
