#pragma once
// The items registry: makes every puzzle item once, keeps the objects
// alive across scene loads (each is its child whenever no scene has it),
// and at every gameplay scene start places the items that belong there: at
// the start location drawn for this game, or where the player last left
// it. Items in the player's hand travel with the player; items in the van
// with the van. It also holds the display records of the interactable kinds.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/TypeRegistry.h"
#include "game/core/GameEvents.h"
#include "game/core/GameTypes.h"
#include "game/util/ManagerInstance.h"
#include "game/world/InteractableItem.h"
#include "game/world/InteractableItemData.h"
#include "game/world/PuzleItemData.h"

namespace velorin {

class ItemHolderBehaviour;
class PuzleItemBehaviour;

class InteractableItemsManager : public engine::Component,
                                 public ManagerInstance<InteractableItemsManager, InstancePolicy::FirstWins> {
 public:
  const char* typeName() const override { return "InteractableItemsManager"; }

  // Authored.
  std::vector<PuzleItemData> puzleItems;
  std::string defaultInteractSprite = "ui/icon_interact.png";
  std::vector<InteractableItemData> interactableItems;

  // The item objects, in the order of puzleItems.
  std::vector<engine::Handle<PuzleItemBehaviour>> puzleItemInstances;

  void InstantiateAllItems();
  PuzleItemBehaviour* InstantiateItem(PuzleItemData& data);
  // A gameplay scene starts: draws the start locations when firstTime (a
  // new game), then places the items that belong in `scene`.
  void Initialize(GameScene scene, const std::vector<ItemHolderBehaviour*>& holders, bool firstTime);
  // The player leaves the location: items left lying there keep their pose.
  void FinishGameplayScene();
  // The scene is gone: every item back under the manager, inactive.
  void OnGameplaySceneClosed();
  // Back to the menu: every item untouched again.
  void ResetData();

  PuzleItemBehaviour* GetPuzleItem(PuzleItemName name) const;
  PuzleItemData* GetPuzleItemData(PuzleItemName name);
  const InteractableItemData* GetInteractableItemData(InteractableItemName name) const;
  std::string GetCustomNameByKey(PuzleItemName name) const;
  void UpdateItemPosition(PuzleItemBehaviour* item, PuzleItemData& data, const PuzleItemLocationByScene& location,
                          ItemHolderBehaviour* holder);
  // The player used an item. Nothing to do here.
  void OnUseItem(PuzleItemBehaviour* item);
  // The layer of `t`'s object and of all its descendants.
  static void SetLayer(int layer, engine::Transform* t);

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  static void Reflect(engine::TypeBuilder<InteractableItemsManager>& t);

 private:
  EventConnections events_;
  bool inert_ = false;  // a second copy: the first keeps the run
  bool instantiated_ = false;
};

void RegisterItemTypes(engine::TypeRegistry& types);

}  // namespace velorin
