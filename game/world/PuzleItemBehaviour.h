#pragma once
// A puzzle item: one object per item for the whole run, made by the items
// manager from the item's template and lent to the scenes. The player takes
// it into the hand, drops or throws it and uses it on puzzles; lying in the
// world it glows, and it makes a sound and a noise for Rod when it hits a
// surface hard enough.

#include <string>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "game/core/PuzleNames.h"
#include "game/world/InteractableItem.h"
#include "game/world/PuzleItemData.h"

namespace velorin {

class ItemHolderBehaviour;

class PuzleItemBehaviour : public InteractableItem {
 public:
  const char* typeName() const override { return "PuzleItemBehaviour"; }

  // Authored on the template; the manager overwrites it with its record's name.
  PuzleItemName itemName = PuzleItemName::NONE;
  engine::Handle<ItemHolderBehaviour> currentHolder;  // none: placed in world coordinates
  bool playerOwned = false;                           // in the player's hand
  engine::Vec3 carryingRotationOffset{0};             // local Euler angles in the hand
  engine::Vec3 carryingPositionOffset{0};             // local position in the hand
  std::string icon;                                   // interact-button icon (picture path)
  float noiseDistance = 5.0f;                         // passed to Rod's hearing on an impact
  engine::Handle<engine::GameObject> brillo;          // the child "EfectoBrillo": the glow
  std::string collisionSound;                         // sound group of an impact
  float minSpeedForPlayCollisionSound = 0.5f;         // m/s; slower impacts are silent
  float forceMultiplier = 1.0f;                       // on the throw impulse of a drop
  bool hasBrilloEnabledByDefault = true;

  // The item's record in the items manager, or null.
  PuzleItemData* data() const;

  std::string localizedName() const override;
  std::string localizedInteractionName() const override;
  engine::ui::SpritePtr iconSprite() const override;
  void Interact() override;
  void Initialize() override;

  virtual void OnTakeItem();
  virtual void OnAddToVan();
  virtual void OnRemoveFromVan();
  // After the player has thrown it.
  virtual void OnDropItem();
  // Used on a puzzle.
  virtual void OnUse();

  // Puts the item at a pose: world coordinates without a holder, the
  // holder's local ones with it; activates it.
  void SetLocation(const PuzleItemLocationData& pose, ItemHolderBehaviour* holder);
  void OnGamePlaySceneClosed();
  // The carrying offsets as the local pose, and back (authoring aids).
  void SetOnPosition();
  void SavePosition();

  void OnCollisionEnter(const engine::Collision& collision) override;

  static void Reflect(engine::TypeBuilder<PuzleItemBehaviour>& t);

 private:
  engine::TermKey nameKey_;
  engine::TermKey interactionKey_;
};

}  // namespace velorin
