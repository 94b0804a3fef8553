/*
 * Carries a puzzle item through being placed, taken, dropped, used and put away, and keeps its
 * record in the items manager in step. The record is looked up by itemName at each use, so the
 * name must be right before Initialize copies the text keys and icon from it. OnTakeItem and
 * OnDropItem mirror each other: both switch the solid colliders, playerOwned and the glow. Hard
 * enough impacts become a sound and a noise event.
 */
#include "game/world/PuzleItemBehaviour.h"

#include "engine/audio/AudioManager.h"
#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/SpriteLibrary.h"
#include "game/core/GameEvents.h"
#include "game/core/GameManager.h"
#include "game/world/InteractableItemsManager.h"
#include "game/world/ItemHolderBehaviour.h"
#include "game/world/PlayerBody.h"

namespace velorin {
namespace {

// The impact loudness by the tag of what was hit; 0: silent.
float ImpactVolume(const std::string& tag) {
  if (tag == "HardSurface" || tag == "StonesFloor") return 1.0f;
  if (tag == "Grass" || tag == "Untagged") return 0.5f;
  // Any other tag gives 0, and OnCollisionEnter then sends neither sound nor noise.
  return 0.0f;
}

// Switches only the solid colliders of the object and its children; triggers keep their state.
void SetCollidersEnabled(engine::GameObject* o, bool enabled) {
  for (engine::Collider* c : o->GetComponentsInChildren<engine::Collider>(true))
    if (!c->isTrigger) c->SetEnabled(enabled);
}

}  // namespace

PuzleItemData* PuzleItemBehaviour::data() const {
  return InteractableItemsManager::instance ? InteractableItemsManager::instance->GetPuzleItemData(itemName) : nullptr;
}

void PuzleItemBehaviour::Initialize() {
  if (PuzleItemData* d = data()) {
    nameKey_ = d->nameKey;
    interactionKey_ = d->interactionKey;
    icon = d->interactSprite;
  }
  if (engine::Transform* glow = transform()->Find("EfectoBrillo")) {
    brillo = glow->gameObject();
    // Sets only the starting state: taking the item turns the glow off and dropping it turns it
    // on, whatever this flag says.
    glow->gameObject()->SetActive(hasBrilloEnabledByDefault);
  }
  InteractableItem::Initialize();
}

std::string PuzleItemBehaviour::localizedName() const {
  // The manager supplies the name while it exists; the key cached by Initialize is only the
  // fallback.
  if (InteractableItemsManager::instance) return InteractableItemsManager::instance->GetCustomNameByKey(itemName);
  return TranslateTerm(nameKey_);
}

std::string PuzleItemBehaviour::localizedInteractionName() const {
  return TranslateTerm(interactionKey_);
}

engine::ui::SpritePtr PuzleItemBehaviour::iconSprite() const {
  if (icon.empty()) return InteractableItem::iconSprite();
  return engine::ui::SpriteLibrary::Get(engine()).Load(icon);
}

void PuzleItemBehaviour::Interact() {
  // An item already in the hand ignores this, so its saved pose is not overwritten by one from the
  // hand.
  if (!playerOwned) OnTakeItem();
}

void PuzleItemBehaviour::OnTakeItem() {
  PuzleItemData* d = data();
  if (d) {
    d->isDirty = true;
    GameScene scene = GameManager::instance ? GameManager::instance->CurrentScene() : GameScene::MENU;
    // The world pose is stored before TakeItem hands the item over, while the transform still
    // shows where it lay. Without a GameManager the scene is recorded as MENU.
    d->tempLocation = PuzleItemTempLocation(scene, transform()->position(), transform()->eulerAngles());
    if (d->insideVan) OnRemoveFromVan();
  }
  // An item placed in world coordinates has no holder, so there is no list to leave.
  if (ItemHolderBehaviour* holder = currentHolder.get()) holder->OnTakeItemFromLocation(this);
  currentHolder = nullptr;
  SetCollidersEnabled(gameObject(), false);
  playerOwned = true;
  if (PlayerBody::current)
    PlayerBody::current->TakeItem(this);
  else
    LogWarning("No hay jugador que pueda coger el item");
  if (brillo) brillo->SetActive(false);
}

void PuzleItemBehaviour::OnAddToVan() {
  if (PuzleItemData* d = data()) d->insideVan = true;
}

void PuzleItemBehaviour::OnRemoveFromVan() {
  if (PuzleItemData* d = data()) d->insideVan = false;
}

void PuzleItemBehaviour::OnDropItem() {
  SetCollidersEnabled(gameObject(), true);
  // A throw sends a light item faster than a wall's or a door's thickness a step.
  if (auto* body = GetComponent<engine::Rigidbody>())
    body->collisionDetectionMode = engine::CollisionDetectionMode::ContinuousDynamic;
  playerOwned = false;
  if (brillo) brillo->SetActive(true);
}

void PuzleItemBehaviour::OnUse() {
  PuzleItemData* d = data();
  if (!d) return;
  d->isUsed = true;
  // Without disableOnUse the item is only marked as used and stays active.
  if (d->disableOnUse) {
    gameObject()->SetActive(false);
    interactionAvailable = false;
  }
}

// The holder only selects the coordinate space here: the item is neither parented to it nor added
// to its list. The caller must have parented the item first, since the local pose is relative to
// the current parent. For example, position (0, 1, 0) means one unit along the parent's y axis
// with a holder, but world height 1 without one.
void PuzleItemBehaviour::SetLocation(const PuzleItemLocationData& pose, ItemHolderBehaviour* holder) {
  currentHolder = holder;
  engine::Transform* t = transform();
  if (holder) {
    t->SetLocalPosition(pose.position);
    t->SetLocalEulerAngles(pose.rotation);
  } else {
    t->SetPosition(pose.position);
    t->SetEulerAngles(pose.rotation);
  }
  gameObject()->SetActive(true);
}

void PuzleItemBehaviour::OnGamePlaySceneClosed() {
  gameObject()->SetActive(false);
  if (InteractableItemsManager::instance) transform()->SetParent(InteractableItemsManager::instance->transform());
}

void PuzleItemBehaviour::SetOnPosition() {
  transform()->SetLocalPosition(carryingPositionOffset);
  transform()->SetLocalEulerAngles(carryingRotationOffset);
}

void PuzleItemBehaviour::SavePosition() {
  carryingPositionOffset = transform()->localPosition();
  carryingRotationOffset = transform()->localEulerAngles();
}

void PuzleItemBehaviour::OnCollisionEnter(const engine::Collision& collision) {
  if (!collision.gameObject) return;
  auto* body = GetComponent<engine::Rigidbody>();
  float speed = body ? glm::length(body->velocity()) : glm::length(collision.relativeVelocity);
  // The limit itself is silent: with the default 0.5, a speed of 0.5 returns, while 0.6 on Grass
  // goes on with volume 0.5.
  if (speed <= minSpeedForPlayCollisionSound) return;
  const std::string& tag = collision.gameObject->tag();
  float volume = ImpactVolume(tag);
  if (volume <= 0) return;
  if (!collisionSound.empty() && engine::AudioManager::instance)
    engine::AudioManager::instance->PlaySound3DAtPoint(collisionSound, transform()->position(), volume);
  // Sent even when no collisionSound is set. The distance is the same for each impact, however
  // fast or on whichever surface; the tag goes along for the listeners.
  GameEvents::Of(engine()).noiseMade.Invoke({transform()->position(), noiseDistance, tag});
}

void PuzleItemBehaviour::Reflect(engine::TypeBuilder<PuzleItemBehaviour>& t) {
  t.Base<InteractableItem>()
      .Field("itemName", &PuzleItemBehaviour::itemName)
      .Field("carryingRotationOffset", &PuzleItemBehaviour::carryingRotationOffset)
      .Field("carryingPositionOffset", &PuzleItemBehaviour::carryingPositionOffset)
      .Field("noiseDistance", &PuzleItemBehaviour::noiseDistance, 5.0f)
      .Field("collisionSound", &PuzleItemBehaviour::collisionSound)
      .Field("minSpeedForPlayCollisionSound", &PuzleItemBehaviour::minSpeedForPlayCollisionSound, 0.5f)
      .Field("forceMultiplier", &PuzleItemBehaviour::forceMultiplier, 1.0f)
      .Field("hasBrilloEnabledByDefault", &PuzleItemBehaviour::hasBrilloEnabledByDefault, true);
}

}  // namespace velorin
