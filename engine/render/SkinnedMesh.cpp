/*
 * Poses a skin for drawing: one matrix per bone, plus a world box joined from the bones' own
 * boxes.
 */
#include "engine/render/SkinnedMesh.h"

#include "engine/core/Transform.h"

namespace engine {

bool SkinnedMesh::ComputeMatrices(std::vector<Mat4>& out, Bounds& worldBounds) const {
  out.clear();
  if (bones.empty() || int(bones.size()) > kMaxSkinBones || inverseBindMatrices.size() != bones.size()) return false;
  Vec3 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
  for (std::size_t i = 0; i < bones.size(); ++i) {
    const Transform* bone = bones[i].get();
    // On this exit out may be partly filled and worldBounds is untouched, so neither may be used
    // after false.
    if (!bone) return false;
    out.push_back(bone->localToWorldMatrix() * inverseBindMatrices[i]);
    // Extents of -1 mark a bone without a box.
    if (i < boneBounds.size() && boneBounds[i].extents != Vec3(-1)) {
      Bounds b = boneBounds[i].Transformed(bone->localToWorldMatrix());
      lo = glm::min(lo, b.min());
      hi = glm::max(hi, b.max());
    }
  }
  // Still inverted means no bone gave a box, so a cube two units wide around the first bone stands
  // in.
  if (lo.x > hi.x) {
    const Vec3 p = bones[0]->position();
    lo = p - Vec3(1), hi = p + Vec3(1);
  }
  worldBounds = Bounds::FromMinMax(lo, hi);
  return true;
}

}  // namespace engine
