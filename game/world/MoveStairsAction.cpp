/*
 * Runs a one-shot drag: Initialize fetches the display record and its text keys, and Interact uses
 * the action up, plays the sound, shows the ladder and starts the slide.
 */
#include "game/world/MoveStairsAction.h"

#include "engine/audio/AudioManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/motion/Tween.h"
#include "game/world/InteractableItemsManager.h"

namespace velorin {

std::string MoveStairsAction::localizedName() const {
  return TranslateTerm(engine::TermKey(nameKey_));
}

std::string MoveStairsAction::localizedInteractionName() const {
  return TranslateTerm(engine::TermKey(interactionKey_));
}

engine::ui::SpritePtr MoveStairsAction::iconSprite() const {
  return InteractableItem::iconSprite();
}

void MoveStairsAction::Initialize() {
  // Without a manager, or without a record for itemName, data keeps what it already held and the
  // keys below come from that.
  if (InteractableItemsManager* items = InteractableItemsManager::instance) {
    if (const InteractableItemData* d = items->GetInteractableItemData(itemName)) data = *d;
  }
  nameKey_ = data.nameKey.key;
  interactionKey_ = data.interactionKey.key;
  InteractableItem::Initialize();
}

void MoveStairsAction::Interact() {
  if (!interactionAvailable) return;
  // Cleared before the effects, so a further call stops at the check above and cannot start a
  // second sound or slide.
  interactionAvailable = false;
  if (engine::AudioManager::instance)
    engine::AudioManager::instance->PlaySound3DAtTransform(kDragSound, engine::Handle<engine::Transform>(transform()));
  // The ladder is active at once, while the slide still has its three seconds to run.
  if (ladder) ladder->SetActive(true);
  if (finalPosition) engine::tween::Move(transform(), finalPosition->position(), kSlideTime);
}

void MoveStairsAction::Reflect(engine::TypeBuilder<MoveStairsAction>& t) {
  t.Base<InteractableItem>()
      .Field("finalPosition", &MoveStairsAction::finalPosition)
      .Field("ladder", &MoveStairsAction::ladder)
      .Field("itemName", &MoveStairsAction::itemName, InteractableItemName::LADDER);
}

}  // namespace velorin
