/*
 * Builds meshes from plain arrays, computes their bounds and gives them flat shading. FromData
 * checks its input before it makes anything, then copies the arrays, calls MakeFlat when no
 * normals are given, and takes the bounds last. MakeFlat rebuilds the vertex list triangle by
 * triangle, merging equal corners through a hash map unless the mesh is skinned.
 */
#include "engine/render/Mesh.h"

#include <array>
#include <bit>
#include <cmath>
#include <unordered_map>

#include "engine/core/Log.h"

namespace engine {

// Moves the centre by the whole matrix and sizes the new box by the absolute values of its 3x3
// part, which encloses the turned box without visiting its 8 corners. Extents (1, 2, 3) turned 90
// degrees about z become (2, 1, 3). The resulting w is dropped, so the matrix must be affine.
Bounds Bounds::Transformed(const Mat4& m) const {
  Vec3 c = Vec3(m * Vec4(center, 1.0f));
  Vec3 e{0};
  for (int col = 0; col < 3; ++col)
    for (int row = 0; row < 3; ++row) e[row] += std::abs(m[col][row]) * extents[col];
  return {c, e};
}

void Mesh::RecalculateBounds() {
  if (vertices.empty()) {
    bounds_ = {};
    return;
  }
  Vec3 lo = vertices[0].position, hi = lo;
  for (const MeshVertex& v : vertices) {
    lo = glm::min(lo, v.position);
    hi = glm::max(hi, v.position);
  }
  bounds_ = Bounds::FromMinMax(lo, hi);
}

namespace {

// A corner of a flat-shaded triangle: everything its vertex carries, the
// normal rounded so that the two halves of a flat quad agree.
struct FlatCorner {
  Vec3 position;
  Vec2 uv;
  // The unit normal times 100000 in whole numbers: 0.70710678 becomes 70711.
  std::array<int, 3> normal;
  Mesh::Byte4 color;
  bool operator==(const FlatCorner&) const = default;
};

struct FlatCornerHash {
  std::size_t operator()(const FlatCorner& c) const {
    std::size_t h = 1469598103934665603ull;
    auto mix = [&h](std::uint32_t v) { h = (h ^ v) * 1099511628211ull; };
    // Adding 0.0f turns -0 into +0. The two compare equal but differ in their bits, and equal keys
    // must hash alike.
    for (int i = 0; i < 3; ++i) mix(std::bit_cast<std::uint32_t>(c.position[i] + 0.0f));
    for (int i = 0; i < 2; ++i) mix(std::bit_cast<std::uint32_t>(c.uv[i] + 0.0f));
    for (int n : c.normal) mix(std::uint32_t(n));
    mix(std::bit_cast<std::uint32_t>(c.color));
    return h;
  }
};

}  // namespace

void Mesh::MakeFlat() {
  std::vector<MeshVertex> flat;
  std::vector<std::uint32_t> idx;
  std::vector<Byte4> flatColors, flatBones;
  std::vector<Vec4> flatWeights;
  const bool colored = hasColors(), skin = skinned() && boneWeights.size() == vertices.size();
  flat.reserve(indices.size());
  idx.reserve(indices.size());
  // Triangles of one plane share the vertices they have in common: every
  // vertex then still carries its faces' normal, and the vertex shader runs
  // about two times a triangle instead of three.
  std::unordered_map<FlatCorner, std::uint32_t, FlatCornerHash> shared;
  // Stops at the last whole triangle; one or two leftover indices are dropped.
  for (std::size_t t = 0; t + 2 < indices.size(); t += 3) {
    MeshVertex a = vertices[indices[t]], b = vertices[indices[t + 1]], c = vertices[indices[t + 2]];
    Vec3 n = math::Normalized(glm::cross(b.position - a.position, c.position - a.position));
    a.normal = b.normal = c.normal = n;
    const std::array<int, 3> rounded = {int(std::lround(n.x * 1e5f)), int(std::lround(n.y * 1e5f)),
                                        int(std::lround(n.z * 1e5f))};
    const MeshVertex* corners[] = {&a, &b, &c};
    for (std::size_t k = 0; k < 3; ++k) {
      const std::uint32_t from = indices[t + k];
      const Byte4 color = colored ? colors[from] : Byte4{};
      // The value offered to the map is the index the vertex gets if it is pushed below. A flat
      // quad of two triangles, with matching uv and colours, ends with 4 vertices instead of 6.
      if (!skin) {
        // Skinned meshes bend, so their corners stay apart.
        auto [at, added] =
            shared.try_emplace({corners[k]->position, corners[k]->uv, rounded, color}, std::uint32_t(flat.size()));
        idx.push_back(at->second);
        // The vertex is there already with its colour; adding nothing keeps flat and flatColors in
        // step.
        if (!added) continue;
      } else {
        idx.push_back(std::uint32_t(flat.size()));
        flatBones.push_back(boneIndices[from]);
        flatWeights.push_back(boneWeights[from]);
      }
      flat.push_back(*corners[k]);
      if (colored) flatColors.push_back(color);
    }
  }
  // The old arrays are read until here, so they are replaced together at the end. An unskinned
  // mesh is left with empty bone arrays.
  vertices = std::move(flat);
  indices = std::move(idx);
  colors = std::move(flatColors);
  boneIndices = std::move(flatBones);
  boneWeights = std::move(flatWeights);
  Touch();
}

std::shared_ptr<Mesh> Mesh::FromData(const std::string& source, const std::vector<Vec3>& positions,
                                     const std::vector<std::uint32_t>& indices, const std::vector<Vec3>* normals,
                                     const std::vector<Vec2>* uvs, std::string* error) {
  auto fail = [&](const std::string& why) -> std::shared_ptr<Mesh> {
    std::string text = "mesh '" + source + "': " + why;
    Log::Error("Mesh", text);
    if (error) *error = text;
    return nullptr;
  };
  if (positions.empty()) return fail("has no vertices");
  if (indices.empty() || indices.size() % 3 != 0)
    return fail(Str("needs triangles (a multiple of 3 indices), has ", indices.size(), " indices"));
  // MakeFlat reads vertices by these indices with no check of its own.
  for (std::size_t i = 0; i < indices.size(); ++i)
    if (indices[i] >= positions.size())
      return fail(Str("index ", i, " is ", indices[i], ", but there are only ", positions.size(), " vertices"));
  for (std::size_t i = 0; i < positions.size(); ++i)
    if (!std::isfinite(positions[i].x) || !std::isfinite(positions[i].y) || !std::isfinite(positions[i].z))
      return fail(Str("vertex ", i, " is not a finite position"));
  if (normals && normals->size() != positions.size())
    return fail(Str("has ", normals->size(), " normals for ", positions.size(), " vertices"));
  if (uvs && uvs->size() != positions.size())
    return fail(Str("has ", uvs->size(), " texture coordinates for ", positions.size(), " vertices"));

  auto mesh = std::make_shared<Mesh>();
  mesh->name = source;
  mesh->vertices.resize(positions.size());
  for (std::size_t i = 0; i < positions.size(); ++i) {
    mesh->vertices[i].position = positions[i];
    if (normals) mesh->vertices[i].normal = math::Normalized((*normals)[i]);
    if (uvs) mesh->vertices[i].uv = (*uvs)[i];
  }
  mesh->indices = indices;
  // Comes before the bounds because MakeFlat drops vertices that no triangle uses, and the box
  // then covers just the rest.
  if (!normals) mesh->MakeFlat();
  mesh->RecalculateBounds();
  return mesh;
}

}  // namespace engine
