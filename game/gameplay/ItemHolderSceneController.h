#pragma once
// The item holders of a gameplay scene (the places puzzle items can lie),
// gathered and emptied when play starts here so the items registry can
// lay this visit's items on them.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/TypeRegistry.h"
#include "game/util/ManagerInstance.h"

namespace velorin {

class ItemHolderBehaviour;

class ItemHolderSceneController : public engine::Component, public ManagerInstance<ItemHolderSceneController> {
 public:
  const char* typeName() const override { return "ItemHolderSceneController"; }

  std::vector<engine::Handle<ItemHolderBehaviour>> itemHolders;

  // Every holder of the loaded scenes, switched off ones too, each given an
  // empty list of items.
  void Initialize();
  // The holders Initialize found that are still there.
  std::vector<ItemHolderBehaviour*> Holders() const;

  void Awake() override;
  void OnDestroy() override;
  ~ItemHolderSceneController() override;

  static void Reflect(engine::TypeBuilder<ItemHolderSceneController>&) {}
};

}  // namespace velorin
