/*
 * Keeps handles to the scene's item holders; Initialize has to run before Holders can return any.
 */
#include "game/gameplay/ItemHolderSceneController.h"

#include "engine/core/Engine.h"
#include "game/world/ItemHolderBehaviour.h"

namespace velorin {

void ItemHolderSceneController::Awake() {
  ClaimInstance();
}

void ItemHolderSceneController::OnDestroy() {
  ReleaseInstance();
}

ItemHolderSceneController::~ItemHolderSceneController() {
  ReleaseInstance();
}

void ItemHolderSceneController::Initialize() {
  // Emptied first, so that a second call does not list the same holder twice.
  itemHolders.clear();
  for (ItemHolderBehaviour* h : engine().FindObjectsOfType<ItemHolderBehaviour>(true)) {
    h->Initialize();
    itemHolders.emplace_back(h);
  }
}

std::vector<ItemHolderBehaviour*> ItemHolderSceneController::Holders() const {
  std::vector<ItemHolderBehaviour*> out;
  // Holders destroyed since the scan are skipped, so the result can be shorter than itemHolders.
  for (const auto& h : itemHolders)
    if (h) out.push_back(h.get());
  return out;
}

}  // namespace velorin
