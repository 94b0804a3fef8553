#pragma once
// Shows a model file: when it wakes, the model's nodes become child objects
// of its object, with the nodes' names and rest poses, so clips, templates
// and code find "Head", "Hand.R" or a door's "Wing" by name. Each node with
// a mesh gets a MeshFilter and a MeshRenderer (a mesh with several materials
// gets one more child per further material, named "Node#1", ...), and a
// skinned one a SkinnedMesh whose bones are the spawned nodes.
//
// A child the file already has (authored in the scene with a node's name)
// becomes that node instead of a new one, so a template can put colliders or
// components on bones. A model that cannot be read shows nothing.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/model/ModelData.h"

namespace engine {

class Transform;

class ModelRenderer final : public Component {
 public:
  const char* typeName() const override { return "ModelRenderer"; }

  // Authored: the file under the assets folder ("models/bed.glb").
  std::string model;
  bool castShadows = true;
  bool receiveShadows = true;

  void Awake() override;

  // The model shown; null before waking or when it could not be read.
  const ModelPtr& data() const { return data_; }
  // The object made for a node (by name or path); null when there is none.
  Transform* Node(const std::string& name) const;

 private:
  void Spawn();
  Transform* SpawnNode(int index, Transform* parent);
  void AddMeshes(int index, Transform* node);

  ModelPtr data_;
  std::vector<Handle<Transform>> nodes_;  // per model node
  bool spawned_ = false;
};

}  // namespace engine
