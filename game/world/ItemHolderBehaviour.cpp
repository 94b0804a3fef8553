/*
 * Tracks which items lie at a holder: placing an item appends it, taking it erases it again.
 */
#include "game/world/ItemHolderBehaviour.h"

#include <algorithm>

#include "game/world/PuzleItemBehaviour.h"

namespace velorin {

void ItemHolderBehaviour::Initialize() {
  puzleItems.clear();
}

void ItemHolderBehaviour::OnSetItemLocation(PuzleItemBehaviour* item) {
  puzleItems.emplace_back(item);
}

void ItemHolderBehaviour::OnTakeItemFromLocation(PuzleItemBehaviour* item) {
  auto it = std::find_if(puzleItems.begin(), puzleItems.end(), [&](const auto& h) { return h.get() == item; });
  if (it == puzleItems.end()) {
    LogWarning("El item se supone que estaba en este holder, pero no se ha encontrado...");
    return;
  }
  // Erases only the first match: OnSetItemLocation does not check for duplicates, so an item added
  // twice stays listed once.
  puzleItems.erase(it);
}

void ItemHolderBehaviour::Reflect(engine::TypeBuilder<ItemHolderBehaviour>& t) {
  t.Field("ID", &ItemHolderBehaviour::ID);
}

}  // namespace velorin
