#pragma once
// A model file as the engine holds it on the CPU: its node tree, meshes (one
// engine Mesh per primitive, shared by every object that shows it, so the GPU
// keeps one copy), materials, skins and animations. Converted on load to the
// engine's axes (the file's +X is our -X, so the model faces +Z either way).

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/motion/AnimationClip.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {

struct ModelNode {
  std::string name;  // unique among its siblings, without '/'
  std::string path;  // names from the model's root down, joined by '/'
  int parent = -1;
  std::vector<int> children;
  Vec3 position{0};
  Quat rotation{1, 0, 0, 0};
  Vec3 scale{1};
  int mesh = -1;
  int skin = -1;

  Mat4 LocalMatrix() const;
};

struct ModelPrimitive {
  std::shared_ptr<const Mesh> mesh;
  int material = -1;  // -1: the default (white) material
};

struct ModelMesh {
  std::string name;
  std::vector<ModelPrimitive> primitives;
};

struct ModelSkin {
  std::string name;
  std::vector<int> joints;  // node indices
  std::vector<Mat4> inverseBindMatrices;
  std::vector<Bounds> jointBounds;  // see SkinnedMesh::boneBounds
};

struct ModelData {
  std::string source;  // the file, for messages
  std::vector<ModelNode> nodes;
  std::vector<int> roots;
  std::vector<ModelMesh> meshes;
  std::vector<Material> materials;
  std::vector<ModelSkin> skins;
  // One per animation, named after it; paths from the model's root.
  std::vector<AnimationClip> clips;
  // What was wrong but did not stop the model (a texture that cannot be
  // read draws in its material's colour), one line each.
  std::vector<std::string> problems;

  int FindNode(const std::string& name) const;  // by name or path; -1 when missing
  const AnimationClip* FindClip(const std::string& name) const;
  // The rest pose of a node relative to the model's root.
  Mat4 NodeToRoot(int node) const;
  // The triangles of every mesh of a node and the nodes below it (node -1:
  // the whole model), in the space of the model's root, or of the node
  // itself when `inNodeSpace`. False with the reason when there are none.
  bool CollectTriangles(int node, bool inNodeSpace, std::vector<Vec3>& vertices, std::vector<std::uint32_t>& triangles,
                        std::string& error) const;
  std::size_t triangleCount() const;
  // The box around every mesh in its rest pose, in the space of the model's root.
  Bounds RestBounds() const;
};

using ModelPtr = std::shared_ptr<const ModelData>;

}  // namespace engine
