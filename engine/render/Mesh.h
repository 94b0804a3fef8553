#pragma once
// Triangle meshes on the CPU side: positions, normals and texture
// coordinates with 32-bit indices. The renderer uploads a mesh when it first
// draws it and again after its version changes.
//
// Triangles are wound clockwise seen from their front (outside), as a
// left-handed world gives them. Texture coordinate (0, 0) is the top left of
// an Image.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

struct MeshVertex {
  Vec3 position{0};
  Vec3 normal{0, 1, 0};
  Vec2 uv{0};
};

// An axis-aligned box as centre and half sizes.
struct Bounds {
  Vec3 center{0};
  Vec3 extents{0};
  Vec3 min() const { return center - extents; }
  Vec3 max() const { return center + extents; }
  static Bounds FromMinMax(const Vec3& lo, const Vec3& hi) { return {(lo + hi) * 0.5f, (hi - lo) * 0.5f}; }
  // The box around this one after a transform (scale, rotation, translation).
  Bounds Transformed(const Mat4& m) const;
};

class Mesh;

// A coarser stand-in for a mesh, drawn while the object's bounding sphere
// spans less than `below` of the view's height (see LevelOfDetail.h).
struct MeshLevel {
  std::shared_ptr<const Mesh> mesh;
  float below = 0;
};

class Mesh {
 public:
  std::string name;
  std::vector<MeshVertex> vertices;
  std::vector<std::uint32_t> indices;
  // Optional, one per vertex when present: a display colour (RGBA) the
  // material's colour is multiplied by, and for a skinned mesh the four
  // bones (indices into its SkinnedMesh's bones) and weights of each vertex.
  using Byte4 = std::array<std::uint8_t, 4>;
  std::vector<Byte4> colors;
  std::vector<Byte4> boneIndices;
  std::vector<Vec4> boneWeights;
  std::uint32_t version = 0;  // bump after changing the data
  // Coarser versions for far away, each coarser and smaller on screen than
  // the one before; empty for most meshes. `levelBounds` is the box whose
  // size on screen picks the level: the whole model node, so that all of its
  // parts (one mesh per material) switch together.
  std::vector<MeshLevel> levels;
  Bounds levelBounds;

  bool skinned() const { return !boneIndices.empty() && boneIndices.size() == vertices.size(); }
  bool hasColors() const { return !colors.empty() && colors.size() == vertices.size(); }
  void Touch() { ++version; }
  const Bounds& bounds() const { return bounds_; }
  void RecalculateBounds();
  // Gives every triangle the face normal at its three corners: the
  // flat-shaded, faceted look of the game. Triangles in one plane share the
  // corners they have in common; a skinned mesh's triangles share none.
  void MakeFlat();

  // A mesh from data: positions and triangle indices, optionally normals and
  // texture coordinates (one per position). Without normals the mesh is made
  // flat. Returns null for malformed data and logs what is wrong, naming
  // `source` (the file or object it came from); `error` receives the text.
  static std::shared_ptr<Mesh> FromData(const std::string& source, const std::vector<Vec3>& positions,
                                        const std::vector<std::uint32_t>& indices,
                                        const std::vector<Vec3>* normals = nullptr,
                                        const std::vector<Vec2>* uvs = nullptr, std::string* error = nullptr);

 private:
  Bounds bounds_;
};

using MeshPtr = std::shared_ptr<const Mesh>;

}  // namespace engine
