/*
 * Gives interactable objects neutral defaults: empty texts, an Interact that does nothing and the
 * items manager's shared icon. Awake leads into the virtual Initialize, so a subclass prepares
 * itself by overriding that.
 */
#include "game/world/InteractableItem.h"

#include "engine/core/Engine.h"
#include "engine/ui/SpriteLibrary.h"
#include "game/world/InteractableItemsManager.h"

namespace velorin {

std::string InteractableItem::localizedName() const {
  return {};
}

std::string InteractableItem::localizedInteractionName() const {
  return {};
}

engine::ui::SpritePtr InteractableItem::iconSprite() const {
  InteractableItemsManager* items = InteractableItemsManager::instance;
  // Without a manager, or with no default picture authored, there is no icon and the caller gets
  // null.
  if (!items || items->defaultInteractSprite.empty()) return nullptr;
  return engine::ui::SpriteLibrary::Get(engine()).Load(items->defaultInteractSprite);
}

std::string InteractableItem::localizedTryInteractionName() const {
  return {};
}

void InteractableItem::Interact() {}

void InteractableItem::Initialize() {
  // Overrides have to call up to here, or `mTrans` stays unset.
  mTrans = transform();
}

void InteractableItem::Awake() {
  Initialize();
}

void InteractableItem::Reflect(engine::TypeBuilder<InteractableItem>& t) {
  t.Field("interactionAvailable", &InteractableItem::interactionAvailable, true);
}

void RegisterInteractableTypes(engine::TypeRegistry& types) {
  types.RegisterComponent<InteractableItem>("InteractableItem");
}

}  // namespace velorin
