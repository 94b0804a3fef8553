/*
 * Turns sibling nodes named as levels into coarser meshes attached to the mesh of the node they
 * belong to. A first pass over the nodes groups the level nodes by base and marks them for
 * removal, a second checks each group and either attaches it or records a problem, and the tree is
 * compacted last. That order matters because the groups and marks hold indices into the original
 * node array. Levels are paired with the base's primitives by material index, which the checks
 * make unambiguous before anything is attached.
 */
#include "engine/model/ModelLevels.h"

#include <algorithm>
#include <limits>
#include <map>
#include <set>

#include <glm/gtc/epsilon.hpp>

#include "engine/core/Log.h"

namespace engine {
namespace {

constexpr int kMaxLevels = int(std::size(kLevelThresholds));

// "Body_LOD2" -> ("Body", 2); level 0 when the name is not a level's.
std::pair<std::string, int> SplitLevelName(const std::string& name) {
  // The suffix must be the last five characters and end in one digit from 1 to 9. In "Body_LOD2"
  // it starts at 4, and 4 + 5 equals the length 9. "Body_LOD12", "Body_LOD0" and a bare "_LOD1"
  // stay ordinary names.
  const std::string::size_type at = name.rfind("_LOD");
  if (at == std::string::npos || at == 0 || at + 5 != name.size()) return {name, 0};
  const char digit = name.back();
  if (digit < '1' || digit > '9') return {name, 0};
  return {name.substr(0, at), digit - '0'};
}

std::size_t Triangles(const ModelMesh& mesh) {
  std::size_t n = 0;
  for (const ModelPrimitive& p : mesh.primitives) n += p.mesh->indices.size() / 3;
  return n;
}

std::string MaterialName(const ModelData& model, int material) {
  return material < 0 ? std::string("(none)") : "'" + model.materials[std::size_t(material)].name + "'";
}

bool SamePose(const ModelNode& a, const ModelNode& b) {
  constexpr float kEps = 1e-4f;
  // A quaternion and its negation are the same rotation, so the sign of the dot product is
  // ignored.
  return glm::all(glm::epsilonEqual(a.position, b.position, kEps)) &&
         glm::all(glm::epsilonEqual(a.scale, b.scale, kEps)) && std::abs(glm::dot(a.rotation, b.rotation)) > 1 - kEps;
}

// What is wrong with `levels` (by number, 1 first) as the levels of `base`; empty when nothing.
std::string LevelFault(const ModelData& model, const ModelNode& base, const std::vector<int>& levels) {
  if (base.mesh < 0 || model.meshes[std::size_t(base.mesh)].primitives.empty())
    return "has levels but no mesh of its own";
  const ModelMesh& baseMesh = model.meshes[std::size_t(base.mesh)];
  // Attach pairs primitives by material alone, so a material used by two primitives of the base
  // would leave no way to tell which coarse mesh belongs to which.
  std::set<int> materials;
  for (const ModelPrimitive& p : baseMesh.primitives)
    if (!materials.insert(p.material).second)
      return Str("has material ", MaterialName(model, p.material), " twice, so its levels cannot be matched");
  std::size_t previous = Triangles(baseMesh);
  for (std::size_t k = 0; k < levels.size(); ++k) {
    const std::string what = Str("level ", k + 1);
    if (levels[k] < 0) return what + " is missing (the levels are numbered from 1 without gaps)";
    const ModelNode& node = model.nodes[std::size_t(levels[k])];
    if (node.mesh < 0) return what + " has no mesh";
    if (!node.children.empty()) return what + " has nodes under it";
    if (node.skin != base.skin) return what + " has another skin";
    if (!SamePose(node, base)) return what + " stands in another place, turn or scale";
    const ModelMesh& mesh = model.meshes[std::size_t(node.mesh)];
    std::set<int> own;
    for (const ModelPrimitive& p : mesh.primitives) {
      if (!materials.count(p.material))
        return Str(what, " has material ", MaterialName(model, p.material), " that the full mesh does not");
      if (!own.insert(p.material).second) return Str(what, " has material ", MaterialName(model, p.material), " twice");
      if (p.mesh->skinned() != baseMesh.primitives.front().mesh->skinned())
        return what + " is skinned where the full mesh is not, or the reverse";
    }
    // The loop above refused foreign and repeated materials; with this check the level has exactly
    // one primitive for each material of the base.
    for (int m : materials)
      if (!own.count(m)) return Str(what, " lacks material ", MaterialName(model, m));
    const std::size_t triangles = Triangles(mesh);
    // Compared with the level just before, not with the full mesh: counts of 1000, 400 and 500
    // fail at level 2. An equal count passes.
    if (triangles > previous)
      return Str(what, " has ", triangles, " triangles, more than the ", previous, " of the level before");
    previous = triangles;
  }
  return {};
}

Bounds NodeBounds(const ModelMesh& mesh) {
  Vec3 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
  for (const ModelPrimitive& p : mesh.primitives) {
    lo = glm::min(lo, p.mesh->bounds().min());
    hi = glm::max(hi, p.mesh->bounds().max());
  }
  return Bounds::FromMinMax(lo, hi);
}

// Expects levels that LevelFault accepted, since node, mesh and threshold indices are used
// unchecked here.
void Attach(ModelData& model, const ModelNode& base, const std::vector<int>& levels) {
  ModelMesh& baseMesh = model.meshes[std::size_t(base.mesh)];
  const Bounds whole = NodeBounds(baseMesh);
  for (ModelPrimitive& prim : baseMesh.primitives) {
    // The read mesh is const: a copy takes the levels. Every node showing
    // this mesh then draws them (they are in the mesh's own space).
    auto withLevels = std::make_shared<Mesh>(*prim.mesh);
    withLevels->levels.clear();  // a mesh two nodes share takes the last one's levels
    // The box spans all primitives of the mesh, so each of them carries the same one instead of
    // its own.
    withLevels->levelBounds = whole;
    for (std::size_t k = 0; k < levels.size(); ++k) {
      const ModelMesh& mesh = model.meshes[std::size_t(model.nodes[std::size_t(levels[k])].mesh)];
      // Adds one entry per level, level 1 first, so k picks the threshold that belongs to it:
      // level 2 has k = 1 and gets 0.2.
      for (const ModelPrimitive& p : mesh.primitives)
        if (p.material == prim.material) withLevels->levels.push_back({p.mesh, kLevelThresholds[k]});
    }
    prim.mesh = std::move(withLevels);
  }
}

// Takes the nodes marked in `drop` out of the tree, renumbering the rest.
void RemoveNodes(ModelData& model, const std::vector<bool>& drop) {
  // Maps old indices to new ones, with -1 for a dropped node: dropping node 2 of four gives {0, 1,
  // -1, 2}.
  std::vector<int> index(model.nodes.size(), -1);
  std::vector<ModelNode> kept;
  for (std::size_t i = 0; i < model.nodes.size(); ++i)
    if (!drop[i]) {
      index[i] = int(kept.size());
      kept.push_back(std::move(model.nodes[i]));
    }
  auto renumber = [&](std::vector<int>& list) {
    std::vector<int> out;
    for (int i : list)
      if (index[std::size_t(i)] >= 0) out.push_back(index[std::size_t(i)]);
    list = std::move(out);
  };
  for (ModelNode& node : kept) {
    if (node.parent >= 0) node.parent = index[std::size_t(node.parent)];
    renumber(node.children);
  }
  renumber(model.roots);
  // Joints are renumbered in place and none is taken out, because the skin's bind matrices and
  // bounds are matched to them by position. TakeMeshLevels does not mark joints for dropping, so
  // no -1 lands here.
  for (ModelSkin& skin : model.skins)
    for (int& joint : skin.joints) joint = index[std::size_t(joint)];
  model.nodes = std::move(kept);
}

}  // namespace

void TakeMeshLevels(ModelData& model) {
  // Level nodes by their base: the sibling with the name before "_LOD".
  std::map<int, std::vector<int>> levelsOf;
  std::vector<bool> drop(model.nodes.size(), false);
  std::set<int> joints;  // a bone keeps its place in the tree whatever its name
  for (const ModelSkin& skin : model.skins) joints.insert(skin.joints.begin(), skin.joints.end());
  for (std::size_t i = 0; i < model.nodes.size(); ++i) {
    const ModelNode& node = model.nodes[i];
    const auto [baseName, level] = SplitLevelName(node.name);
    if (level == 0 || joints.count(int(i))) continue;
    // Marked before the checks below, so a level node that is refused leaves the tree as well and
    // is not shown beside its base.
    drop[i] = true;
    const std::string path = node.parent < 0 ? baseName : model.nodes[std::size_t(node.parent)].path + "/" + baseName;
    const int base = model.FindNode(path);
    // FindNode falls back to plain names, so the hit may stand elsewhere in the tree; comparing
    // parents rejects it. A base whose own name is a level's is refused too, so levels do not
    // nest.
    if (base < 0 || model.nodes[std::size_t(base)].parent != node.parent ||
        SplitLevelName(model.nodes[std::size_t(base)].name).second != 0) {
      model.problems.push_back(Str("node '", node.path, "': no node '", baseName, "' beside it to be a level of"));
      continue;
    }
    if (level > kMaxLevels) {
      model.problems.push_back(Str("node '", node.path, "': at most ", kMaxLevels, " levels are drawn"));
      continue;
    }
    std::vector<int>& levels = levelsOf[base];
    // Nodes can come in any order. If level 3 is met first the list becomes {-1, -1, i}; levels 1
    // and 2 fill their slots when met, and a slot still at -1 is what LevelFault reports as
    // missing.
    if (int(levels.size()) < level) levels.resize(std::size_t(level), -1);
    levels[std::size_t(level - 1)] = int(i);
  }
  for (const auto& [base, levels] : levelsOf) {
    const ModelNode& node = model.nodes[std::size_t(base)];
    if (const std::string fault = LevelFault(model, node, levels); !fault.empty())
      model.problems.push_back(Str("node '", node.path, "': ", fault, "; it is drawn at full detail"));
    else
      Attach(model, node, levels);
  }
  if (std::find(drop.begin(), drop.end(), true) != drop.end()) RemoveNodes(model, drop);
}

}  // namespace engine
