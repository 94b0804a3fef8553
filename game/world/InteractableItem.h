#pragma once
// Base of everything in a location the player can act on: doors, drawers,
// puzzle items lying about, levers, ladders, windows to climb through. The
// interaction ray (PlayerInteraction) finds one on the collider it hits and
// asks it for what the HUD shows: its display name, the caption of the
// interact button and the button's icon. The interact button calls
// Interact; each subclass decides what that does.
//
// While `interactionAvailable` is false the ray offers nothing for it at all.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Sprite.h"
#include "game/world/InteractableItemData.h"

namespace velorin {

class InteractableItem : public engine::Component {
 public:
  const char* typeName() const override { return "InteractableItem"; }

  // The object's own transform, cached by Initialize.
  engine::Handle<engine::Transform> mTrans;
  bool interactionAvailable = true;

  // Display name beside the crosshair (translated when read).
  virtual std::string localizedName() const;
  // Caption of the interact button.
  virtual std::string localizedInteractionName() const;
  // Icon of the interact button; the base gives the items manager's default icon.
  virtual engine::ui::SpritePtr iconSprite() const;
  // Text for an attempt that cannot succeed.
  virtual std::string localizedTryInteractionName() const;
  virtual void Interact();
  // Prepares the object; called once when the component wakes.
  virtual void Initialize();

  static void Reflect(engine::TypeBuilder<InteractableItem>& t);

  void Awake() override;
};

// Interactions that take time (searching a waste bin, filling the petrol
// can, loading the kart) run the HUD's loader. The component on the
// targeted object that owns such an action implements this to hear how the
// loader ended.
class ILoadingInteraction {
 public:
  virtual ~ILoadingInteraction() = default;
  // The player looked away while the loader ran.
  virtual void InteractActionCancelled() = 0;
  // The loader completed while the player still aimed at the object.
  virtual void InteractionAfterLoading() = 0;
};

// Registers the interactable base with the registry.
void RegisterInteractableTypes(engine::TypeRegistry& types);

}  // namespace velorin
