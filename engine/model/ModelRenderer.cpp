/*
 * Builds the object tree for a model once, on waking. The library supplies the shared model data,
 * SpawnNode walks down from the roots making or adopting an object per node, and AddMeshes then
 * puts filters, renderers and skinning on them. The list nodes_ runs parallel to the model's node
 * array and ties the steps together: SpawnNode fills it, and AddMeshes and Node read it.
 */
#include "engine/model/ModelRenderer.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/model/ModelLibrary.h"
#include "engine/model/ModelTypes.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMesh.h"
#include "engine/scene/SceneAssets.h"

namespace engine {

void ModelRenderer::Awake() {
  Spawn();
}

Transform* ModelRenderer::Node(const std::string& name) const {
  if (!data_) return nullptr;
  const int i = data_->FindNode(name);
  return i < 0 ? nullptr : nodes_[std::size_t(i)].get();
}

void ModelRenderer::Spawn() {
  if (spawned_ || model.empty()) return;
  // Set before anything can fail, so a missing library or an unreadable model is not tried again
  // by this component.
  spawned_ = true;
  ModelLibrary* library = ModelLibrary::Of(engine());
  // An engine that reads scene files but was not given the library gets it
  // now, over the same assets folder.
  if (!library)
    if (const auto* assets = engine().GetSystem<SceneAssets>()) library = InstallModels(engine(), assets->assetsDir());
  if (!library) {
    LogError("ModelRenderer on '" + gameObject()->name() + "': no model library is installed; " + model +
             " is not shown");
    return;
  }
  data_ = library->Get(model);
  if (!data_) return;
  // Sized up front because SpawnNode writes by node index while it goes through the tree depth
  // first, which need not be array order.
  nodes_.assign(data_->nodes.size(), Handle<Transform>());
  for (int root : data_->roots) SpawnNode(root, transform());
  // Meshes after every node exists: a skin's bones may be anywhere in the tree.
  for (std::size_t i = 0; i < data_->nodes.size(); ++i)
    if (Transform* t = nodes_[i].get(); t && data_->nodes[i].mesh >= 0) AddMeshes(int(i), t);
}

Transform* ModelRenderer::SpawnNode(int index, Transform* parent) {
  const ModelNode& node = data_->nodes[std::size_t(index)];
  Transform* t = parent->Find(node.name);
  if (!t) {
    t = engine().CreateObject(node.name, parent)->transform();
    // Only an object made here is marked. An adopted child keeps its flag, but its layer and local
    // pose are overwritten below.
    t->gameObject()->generated = true;
  }
  t->gameObject()->SetLayer(gameObject()->layer());
  t->SetLocalPosition(node.position);
  t->SetLocalRotation(node.rotation);
  t->SetLocalScale(node.scale);
  nodes_[std::size_t(index)] = Handle<Transform>(t);
  for (int child : node.children) SpawnNode(child, t);
  return t;
}

void ModelRenderer::AddMeshes(int index, Transform* node) {
  const ModelNode& n = data_->nodes[std::size_t(index)];
  const ModelMesh& mesh = data_->meshes[std::size_t(n.mesh)];
  for (std::size_t p = 0; p < mesh.primitives.size(); ++p) {
    const ModelPrimitive& prim = mesh.primitives[p];
    GameObject* holder = node->gameObject();
    // The first primitive sits on the node's own object. If "Body" has three, the others go to
    // "Body#1" and "Body#2".
    if (p > 0) {
      const std::string name = Str(n.name, "#", p);
      Transform* existing = node->Find(name);
      holder = existing ? existing->gameObject() : engine().CreateObject(name, node);
      holder->generated = holder->generated || !existing;
      holder->SetLayer(gameObject()->layer());
    }
    // Leaves out the whole primitive, renderer and skinning included, not just the filter.
    if (holder->GetComponent<MeshFilter>()) continue;  // authored: the scene's own mesh wins
    auto* f = holder->AddComponent<MeshFilter>();
    f->SetMesh(prim.mesh);
    auto* r = holder->AddComponent<MeshRenderer>();
    f->generated = r->generated = true;
    // With a negative index the renderer keeps the material it was created with.
    if (prim.material >= 0) r->material = data_->materials[std::size_t(prim.material)];
    r->castShadows = castShadows;
    r->receiveShadows = receiveShadows;
    // Skinning needs both a skin on the node and a skinned mesh; with only one of them the plain
    // renderer stays.
    if (n.skin < 0 || !prim.mesh->skinned()) continue;
    const ModelSkin& skin = data_->skins[std::size_t(n.skin)];
    auto* s = holder->AddComponent<SkinnedMesh>();
    s->generated = true;
    // Bones keep the order of the skin's joints, because the bind matrices and bounds copied next
    // are matched to them by position.
    for (int joint : skin.joints) s->bones.push_back(nodes_[std::size_t(joint)]);
    s->inverseBindMatrices = skin.inverseBindMatrices;
    s->boneBounds = skin.jointBounds;
  }
}

}  // namespace engine
