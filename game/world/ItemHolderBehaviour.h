#pragma once
// An anchor in a scene where puzzle items can lie (a shelf, a drawer, a
// jacket pocket). Item start locations name a holder by its ID and give the
// pose in its local space.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/TypeRegistry.h"

namespace velorin {

class PuzleItemBehaviour;

class ItemHolderBehaviour : public engine::Component {
 public:
  const char* typeName() const override { return "ItemHolderBehaviour"; }

  int ID = 0;  // unique within its scene
  std::vector<engine::Handle<PuzleItemBehaviour>> puzleItems;

  // Empties the list (each scene start).
  void Initialize();
  void OnSetItemLocation(PuzleItemBehaviour* item);
  void OnTakeItemFromLocation(PuzleItemBehaviour* item);

  static void Reflect(engine::TypeBuilder<ItemHolderBehaviour>& t);
};

}  // namespace velorin
