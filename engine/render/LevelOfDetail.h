#pragma once
// Which level of a mesh to draw: by the share of the view's height that the
// object's bounding sphere spans, scaled by the quality's bias (under 1 draws
// coarser levels nearer). A level changes only once the size has passed its
// threshold by a margin, so an object resting at a threshold does not
// flicker between two levels.

#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Mesh.h"

namespace engine {

// How far past a threshold (as a share of it) the size must go to change level.
inline constexpr float kLevelHysteresis = 0.1f;

// The share of the view's height spanned by the sphere around `bounds`, seen
// through `proj` from `eye`; a camera inside the sphere sees it whole (a large value).
float ScreenShare(const Bounds& bounds, const Vec3& eye, const Mat4& proj);

// 0 for the full mesh, k for levels[k - 1]; `current` is the level drawn last.
int PickLevel(float share, const std::vector<MeshLevel>& levels, int current);

}  // namespace engine
