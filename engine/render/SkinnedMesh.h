#pragma once
// The skin of the object's mesh: the bones its vertices follow, each with
// the inverse of its pose when the mesh was bound to it. The renderer blends
// every vertex between up to four bones in the vertex shader. Made by the
// model loader; the bones are transforms anywhere in the scene (usually the
// model's own nodes).

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/render/Mesh.h"

namespace engine {

class Transform;

// The most bones one skin may have: the shader's bone array.
inline constexpr int kMaxSkinBones = 64;

class SkinnedMesh final : public Component {
 public:
  const char* typeName() const override { return "SkinnedMesh"; }

  std::vector<Handle<Transform>> bones;
  std::vector<Mat4> inverseBindMatrices;
  // Per bone, the box of the vertices it moves, in its bind space: the world
  // box of the posed mesh is the union of these boxes carried by the bones.
  std::vector<Bounds> boneBounds;

  // The world matrix of each bone times its inverse bind, and the posed
  // mesh's world box. False when the skin is unusable (a bone is gone, or
  // more than kMaxSkinBones): the mesh is then not drawn.
  bool ComputeMatrices(std::vector<Mat4>& out, Bounds& worldBounds) const;
};

}  // namespace engine
