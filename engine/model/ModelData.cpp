/*
 * Answers questions about a loaded model by walking its flat node array, where parents, meshes and
 * skins are indices and a negative one means none. Poses are composed by following parent links up
 * to a root, and both triangle collection and the rest box build on that. Nothing here changes the
 * model; a failed lookup gives -1 or null.
 */
#include "engine/model/ModelData.h"

#include <glm/gtc/matrix_transform.hpp>

#include <limits>

namespace engine {

Mat4 ModelNode::LocalMatrix() const {
  return glm::translate(Mat4(1.0f), position) * glm::mat4_cast(rotation) * glm::scale(Mat4(1.0f), scale);
}

// Paths are tried over the whole array before names, so an exact path wins over an earlier node
// that merely has that name. Among equal names the first in array order is returned.
int ModelData::FindNode(const std::string& name) const {
  for (std::size_t i = 0; i < nodes.size(); ++i)
    if (nodes[i].path == name) return int(i);
  for (std::size_t i = 0; i < nodes.size(); ++i)
    if (nodes[i].name == name) return int(i);
  return -1;
}

const AnimationClip* ModelData::FindClip(const std::string& name) const {
  for (const AnimationClip& c : clips)
    if (c.name == name) return &c;
  return nullptr;
}

Mat4 ModelData::NodeToRoot(int node) const {
  Mat4 m(1.0f);
  // Each ancestor multiplies from the left, so the node's own matrix acts on a point first. Node
  // -1 gives the identity.
  for (int n = node; n >= 0; n = nodes[std::size_t(n)].parent) m = nodes[std::size_t(n)].LocalMatrix() * m;
  return m;
}

bool ModelData::CollectTriangles(int node, bool inNodeSpace, std::vector<Vec3>& vertices,
                                 std::vector<std::uint32_t>& triangles, std::string& error) const {
  vertices.clear();
  triangles.clear();
  const Mat4 base = node >= 0 && inNodeSpace ? glm::inverse(NodeToRoot(node)) : Mat4(1.0f);
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    bool below = node < 0;
    // Climbs from node i towards its root; the wanted node itself counts as below.
    for (int n = int(i); !below && n >= 0; n = nodes[std::size_t(n)].parent) below = n == node;
    if (!below || nodes[i].mesh < 0) continue;
    const Mat4 toSpace = base * NodeToRoot(int(i));
    for (const ModelPrimitive& p : meshes[std::size_t(nodes[i].mesh)].primitives) {
      // Indices count from their own mesh's first vertex: after 24 collected vertices, the next
      // mesh's index 0 becomes 24.
      const auto first = std::uint32_t(vertices.size());
      for (const MeshVertex& v : p.mesh->vertices) vertices.push_back(Vec3(toSpace * Vec4(v.position, 1.0f)));
      for (std::uint32_t index : p.mesh->indices) triangles.push_back(first + index);
    }
  }
  if (triangles.empty()) {
    error = node < 0 ? "the model has no triangles" : "node '" + nodes[std::size_t(node)].path + "' has no triangles";
    return false;
  }
  return true;
}

Bounds ModelData::RestBounds() const {
  Vec3 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    if (nodes[i].mesh < 0) continue;
    // A skinned mesh is bound where it stands: its node's own pose does not move it.
    const Mat4 m = nodes[i].skin >= 0 ? Mat4(1.0f) : NodeToRoot(int(i));
    for (const ModelPrimitive& p : meshes[std::size_t(nodes[i].mesh)].primitives) {
      const Bounds b = p.mesh->bounds().Transformed(m);
      lo = glm::min(lo, b.min());
      hi = glm::max(hi, b.max());
    }
  }
  // Without meshes lo keeps its huge start value and stays above hi, which selects the default
  // box.
  return lo.x > hi.x ? Bounds{} : Bounds::FromMinMax(lo, hi);
}

std::size_t ModelData::triangleCount() const {
  std::size_t n = 0;
  for (const ModelNode& node : nodes)
    if (node.mesh >= 0)
      for (const ModelPrimitive& p : meshes[std::size_t(node.mesh)].primitives) n += p.mesh->indices.size() / 3;
  return n;
}

}  // namespace engine
