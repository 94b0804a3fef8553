#include "engine/render/Mesh.h"

#include <cmath>

#include "engine/core/Log.h"

namespace engine {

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

void Mesh::MakeFlat() {
  std::vector<MeshVertex> flat;
  std::vector<std::uint32_t> idx;
  std::vector<Byte4> flatColors, flatBones;
  std::vector<Vec4> flatWeights;
  const bool colored = hasColors(), skin = skinned() && boneWeights.size() == vertices.size();
  flat.reserve(indices.size());
  idx.reserve(indices.size());
  for (std::size_t t = 0; t + 2 < indices.size(); t += 3) {
    MeshVertex a = vertices[indices[t]], b = vertices[indices[t + 1]], c = vertices[indices[t + 2]];
    Vec3 n = math::Normalized(glm::cross(b.position - a.position, c.position - a.position));
    a.normal = b.normal = c.normal = n;
    for (const MeshVertex& v : {a, b, c}) {
      idx.push_back(std::uint32_t(flat.size()));
      flat.push_back(v);
    }
    for (std::size_t k = t; k < t + 3; ++k) {
      if (colored) flatColors.push_back(colors[indices[k]]);
      if (skin) {
        flatBones.push_back(boneIndices[indices[k]]);
        flatWeights.push_back(boneWeights[indices[k]]);
      }
    }
  }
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
  if (!normals) mesh->MakeFlat();
  mesh->RecalculateBounds();
  return mesh;
}

}  // namespace engine
