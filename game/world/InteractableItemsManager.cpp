/*
 * Owns one instance of each puzzle item that has a template and carries it from scene to scene.
 * Every item pairs a live object with a record in `puzleItems`, matched by name; the record's
 * flags and locations decide where the object appears. Instances are created once and inactive,
 * Initialize places those that belong to the scene being entered, and FinishGameplayScene stores
 * where moved ones lie before it is left. ResetData returns records and objects to their untouched
 * state.
 */
#include "game/world/InteractableItemsManager.h"

#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/SceneAssets.h"
#include "game/antagonist/RodBehaviour.h"
#include "game/core/GameManager.h"
#include "game/world/ItemHolderBehaviour.h"
#include "game/world/PlayerBody.h"
#include "game/world/PuzleItemBehaviour.h"

namespace velorin {
namespace {

void SetKinematic(PuzleItemBehaviour* item, bool kinematic) {
  // An item without a rigidbody is left alone.
  if (auto* body = item->GetComponent<engine::Rigidbody>()) body->isKinematic = kinematic;
}

GameScene CurrentGameScene() {
  return GameManager::instance ? GameManager::instance->CurrentScene() : GameScene::MENU;
}

bool IsHeldByPlayer(const PuzleItemBehaviour* item) {
  return PlayerBody::current && PlayerBody::current->IsHolding(item);
}

}  // namespace

void InteractableItemsManager::Awake() {
  if (!ClaimInstance()) {
    LogWarning("ya existe un InteractableItemsManager; este queda inactivo");
    // A second manager spawns nothing from Start and never connects to the menu event.
    inert_ = true;
    return;
  }
  // Only a root object is handed over; one with a parent is left to that parent's lifetime. Items
  // hang under this transform, so they stay with it.
  if (!transform()->parent()) engine().DontDestroyOnLoad(gameObject());
  // Back in the menu after a game, every item is untouched again.
  events_.Connect(GameEvents::Of(engine()).returnedToMenu, [this] { ResetData(); });
}

void InteractableItemsManager::Start() {
  if (!inert_) InstantiateAllItems();
}

void InteractableItemsManager::OnDestroy() {
  // The menu handler captures `this`, so it must not outlive the component.
  events_.DisconnectAll();
  ReleaseInstance();
}

void InteractableItemsManager::InstantiateAllItems() {
  // Start and Initialize both call this; whichever comes first does the work and the other finds
  // it done.
  if (instantiated_) return;
  instantiated_ = true;
  puzleItemInstances.clear();
  for (PuzleItemData& d : puzleItems) {
    // Initialize draws locations only for spawned items, so a record with no template takes its
    // first location here and gets no object.
    if (d.puzleItemPrefab.empty()) {
      if (!d.locations.empty()) {
        d.sceneLocation = d.locations.front();
        d.hasSceneLocation = true;
      }
      continue;
    }
    if (PuzleItemBehaviour* item = InstantiateItem(d)) puzleItemInstances.emplace_back(item);
  }
}

PuzleItemBehaviour* InteractableItemsManager::InstantiateItem(PuzleItemData& d) {
  engine::GameObject* o = engine::Instantiate(d.puzleItemPrefab, transform());
  if (!o) {
    LogError("No se ha podido crear el item " + std::string(ToString(d.name)) + " desde " + d.puzleItemPrefab.path);
    return nullptr;
  }
  auto* item = o->GetComponent<PuzleItemBehaviour>();
  if (!item) {
    LogError(d.puzleItemPrefab.path + ": the template has no PuzleItemBehaviour; item " +
             std::string(ToString(d.name)) + " is left out");
    // Without the component nothing could find or place the object, so it is destroyed again
    // rather than left under the manager.
    engine::GameObject::Destroy(o);
    return nullptr;
  }
  // A mismatch is reported but not fatal: the record's name overwrites the template's below,
  // because every later lookup goes from the item's name to its record.
  if (item->itemName != d.name)
    LogError(d.puzleItemPrefab.path + ": the template's itemName is " + std::string(ToString(item->itemName)) +
             ", its record is " + std::string(ToString(d.name)));
  o->SetName("PuzleItem_" + o->name());
  // Stays hidden until Initialize finds that it belongs to the scene.
  o->SetActive(false);
  item->itemName = d.name;
  item->Initialize();
  d.instance = o;
  return item;
}

// Chooses start locations when `firstTime` is set, then sorts each item into one of three cases:
// moved earlier and left in this scene, untouched and due in this scene, or not wanted here. Items
// in the last case keep the active state they had.
void InteractableItemsManager::Initialize(GameScene sc, const std::vector<ItemHolderBehaviour*>& holders,
                                          bool firstTime) {
  InstantiateAllItems();
  engine::Random& random = engine().random(engine::RandomStream::Gameplay);
  if (firstTime) {
    for (auto& handle : puzleItemInstances) {
      PuzleItemData* d = handle ? GetPuzleItemData(handle->itemName) : nullptr;
      if (!d || d->locations.empty()) continue;
      // The guard's key follows the jacket drawn by the puzzle registry,
      // which is not part of the game yet: any of its locations will do.
      std::size_t index =
          d->name == PuzleItemName::TIRACHINAS ? 0 : std::size_t(random.Range(0, int(d->locations.size())));
      d->sceneLocation = d->locations[index];
      d->hasSceneLocation = true;
    }
  }
  for (auto& handle : puzleItemInstances) {
    PuzleItemBehaviour* item = handle.get();
    if (!item) continue;
    PuzleItemData* d = GetPuzleItemData(item->itemName);
    if (!d) continue;
    const std::string name = item->gameObject()->name();
    bool consumed = d->isUsed && d->disableOnUse;
    // A moved item belongs only to the scene stored in its tempLocation. One dropped in BARRIO is
    // passed over when `sc` is any other scene, whatever its start location says.
    bool leftElsewhere = !d->insideVan && d->isDirty && d->tempLocation.scene != sc;
    if (consumed || leftElsewhere || d->travellingWithPlayer) {
      LogInfo("El item " + name + " no corresponde a este escena");
      continue;
    }
    if (d->isDirty) {
      LogInfo("2 - Colocar item " + name);
      if (d->insideVan) continue;  // the van puts back its own cargo
      item->gameObject()->SetActive(true);
      // Detached first, because the stored pose was read in world coordinates and not relative to
      // a parent.
      item->transform()->SetParent(nullptr);
      item->SetLocation(d->tempLocation, nullptr);
      // Kinematic, so gravity and contacts do not shift it from where it was put.
      SetKinematic(item, true);
    } else if (d->hasSceneLocation && d->sceneLocation.scene == sc) {
      LogInfo("1 - Colocar item " + name);
      // A holderID of -1 means the location uses no holder. For any other ID the first holder that
      // has it wins; if none does, `holder` stays null and the item is placed without a parent.
      ItemHolderBehaviour* holder = nullptr;
      for (ItemHolderBehaviour* h : holders)
        if (h && d->sceneLocation.holderID != -1 && h->ID == d->sceneLocation.holderID) {
          holder = h;
          break;
        }
      UpdateItemPosition(item, *d, d->sceneLocation, holder);
      item->gameObject()->SetActive(true);
      SetKinematic(item, true);
    } else {
      LogInfo("El item " + name + " no corresponde a este escena");
    }
  }
}

void InteractableItemsManager::UpdateItemPosition(PuzleItemBehaviour* item, PuzleItemData& d,
                                                  const PuzleItemLocationByScene& location,
                                                  ItemHolderBehaviour* holder) {
  // For a moved item the stored location wins, and both `location` and `holder` are ignored.
  if (d.isDirty) {
    item->transform()->SetParent(nullptr);
    item->SetLocation(d.tempLocation, nullptr);
    return;
  }
  LogInfo("Update item position for " + item->gameObject()->name());
  if (holder) {
    LogInfo(engine::Str("On holder ID = ", holder->ID));
    item->transform()->SetParent(holder->transform(), false);
    holder->OnSetItemLocation(item);
  } else {
    item->transform()->SetParent(nullptr);
  }
  item->SetLocation(location.startLocation, holder);
}

// Has to run while the game manager still reports the scene being left, because that scene is
// compared with, and written into, the stored locations.
void InteractableItemsManager::FinishGameplayScene() {
  GameScene sc = CurrentGameScene();
  for (auto& handle : puzleItemInstances) {
    PuzleItemBehaviour* item = handle.get();
    if (!item) continue;
    PuzleItemData* d = GetPuzleItemData(item->itemName);
    if (!d) continue;
    // These items have no pose to record here: used up, left in another scene, in the player's
    // hands or travelling along. Skipping the ones left elsewhere keeps their stored scene and
    // pose intact.
    if ((d->isUsed && d->disableOnUse) || (d->isDirty && d->tempLocation.scene != sc) || IsHeldByPlayer(item) ||
        d->travellingWithPlayer)
      continue;
    bool leftHere = d->isDirty && !d->insideVan;
    if (leftHere) {
      SetKinematic(item, true);
      // Recorded after the body turns kinematic and before the item is moved under the manager,
      // which takes it out of the scene about to close.
      d->tempLocation = PuzleItemTempLocation(sc, item->transform()->position(), item->transform()->eulerAngles());
      item->transform()->SetParent(transform());
    }
    // Unless Rod caught the player in the neighbourhood, the slingshot moves on
    // to the warehouse; one left lying in the neighbourhood goes back to untouched.
    bool trapped = RodBehaviour::instance && RodBehaviour::instance->trappedPlayerOnBarrio;
    if (d->name == PuzleItemName::TIRACHINAS && sc == GameScene::BARRIO && !trapped && d->locations.size() > 1) {
      d->sceneLocation = d->locations[1];
      d->hasSceneLocation = true;
      LogInfo(leftHere ? "El tirachinas saldrá en el almacén - 1" : "El tirachinas saldrá en el almacén - 2");
      // With the flag still set, Initialize would use the stored pose; cleared, it uses the second
      // location just assigned. A slingshot in the van keeps the flag and so remains cargo.
      if (leftHere) d->isDirty = false;
    }
  }
}

void InteractableItemsManager::OnGameplaySceneClosed() {
  for (auto& handle : puzleItemInstances)
    if (PuzleItemBehaviour* item = handle.get()) item->OnGamePlaySceneClosed();
}

void InteractableItemsManager::ResetData() {
  for (PuzleItemData& d : puzleItems) {
    d.isDirty = d.isUsed = d.insideVan = d.travellingWithPlayer = false;
    d.tempLocation.scene = GameScene::MENU;
    // Until Initialize runs with `firstTime` and draws again, a spawned item matches no scene and
    // is not placed.
    d.hasSceneLocation = false;
  }
  int interactable = engine::Layers::NameToLayer("Interactable");
  for (auto& handle : puzleItemInstances) {
    PuzleItemBehaviour* item = handle.get();
    if (!item) continue;
    item->interactionAvailable = true;
    item->playerOwned = false;
    // Passing true includes inactive children. Triggers are left as they are; only solid colliders
    // are switched back on.
    for (engine::Collider* c : item->gameObject()->GetComponentsInChildren<engine::Collider>(true))
      if (!c->isTrigger) c->SetEnabled(true);
    SetKinematic(item, true);
    item->Initialize();
    // The lookup gives a negative number when the project has no such layer; the items then keep
    // the layer they have.
    if (interactable >= 0) SetLayer(interactable, item->transform());
    item->gameObject()->SetActive(false);
  }
}

PuzleItemBehaviour* InteractableItemsManager::GetPuzleItem(PuzleItemName name) const {
  for (const auto& handle : puzleItemInstances)
    if (handle && handle->itemName == name) return handle.get();
  return nullptr;
}

// Returns the record inside the list, not a copy, so changes made through it are seen by every
// later lookup. Null when no record has the name.
PuzleItemData* InteractableItemsManager::GetPuzleItemData(PuzleItemName name) {
  for (PuzleItemData& d : puzleItems)
    if (d.name == name) return &d;
  return nullptr;
}

const InteractableItemData* InteractableItemsManager::GetInteractableItemData(InteractableItemName name) const {
  for (const InteractableItemData& d : interactableItems)
    if (d.name == name) return &d;
  return nullptr;
}

std::string InteractableItemsManager::GetCustomNameByKey(PuzleItemName name) const {
  // Searches for itself because GetPuzleItemData is not const. The result is "" both for an
  // unlisted name and for a record with an empty key.
  for (const PuzleItemData& d : puzleItems)
    if (d.name == name) return TranslateTerm(d.nameKey);
  return {};
}

void InteractableItemsManager::OnUseItem(PuzleItemBehaviour* /*item*/) {}

void InteractableItemsManager::SetLayer(int layer, engine::Transform* t) {
  // Walks the whole hierarchy depth first, so child colliders change layer together with the root.
  if (!t) return;
  t->gameObject()->SetLayer(layer);
  for (engine::Transform* child : t->children()) SetLayer(layer, child);
}

void InteractableItemsManager::Reflect(engine::TypeBuilder<InteractableItemsManager>& t) {
  t.Field("puzleItems", &InteractableItemsManager::puzleItems)
      .Field("defaultInteractSprite", &InteractableItemsManager::defaultInteractSprite,
             std::string("ui/icon_interact.png"))
      .Field("interactableItems", &InteractableItemsManager::interactableItems);
}

// Covers the manager, the puzzle items, their holders and the item data; the interactable base and
// its display data have registration functions of their own.
void RegisterItemTypes(engine::TypeRegistry& types) {
  RegisterPuzleItemDataTypes(types);
  types.RegisterComponent<InteractableItemsManager>("InteractableItemsManager");
  types.RegisterComponent<PuzleItemBehaviour>("PuzleItemBehaviour");
  types.RegisterComponent<ItemHolderBehaviour>("ItemHolderBehaviour");
}

}  // namespace velorin
