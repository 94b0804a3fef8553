#pragma once
// Makes a copy of a template as a root of the scene when it wakes, so a
// scene file can hold a large authored object (the HUD) that lives in a
// file of its own. Roots after this one wake after the copy. The copy is not
// saved with the scene: loading it makes the copy again.

#include "engine/core/Component.h"
#include "engine/core/TemplateRef.h"
#include "engine/core/TypeRegistry.h"

namespace velorin {

class TemplateSpawner : public engine::Component {
 public:
  const char* typeName() const override { return "TemplateSpawner"; }

  engine::TemplateRef prefab;
  // The copy is made as a child of the spawner, standing where it stands,
  // instead of as a root of the scene at the template's own pose.
  bool asChild = false;

  // The copy, once made.
  engine::GameObject* spawned() const { return spawned_.get(); }

  static void Reflect(engine::TypeBuilder<TemplateSpawner>& t);

  void Awake() override;

 private:
  engine::Handle<engine::GameObject> spawned_;
};

void RegisterTemplateSpawnerTypes(engine::TypeRegistry& types);

}  // namespace velorin
