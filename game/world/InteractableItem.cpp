#include "game/world/InteractableItem.h"

#include <utility>

#include "engine/text/Localization.h"
#include "game/world/InteractableItemsManager.h"

namespace velorin {
namespace {

#define VELORIN_INTERACTABLE_NAMES(X) \
  X(DOOR)                             \
  X(DRAWER)                           \
  X(LOCKER)                           \
  X(VALLA)                            \
  X(VENTANA)                          \
  X(MESA)                             \
  X(MAPA)                             \
  X(CABLE)                            \
  X(DELANTAL)                         \
  X(LECTOR_TARJETAS)                  \
  X(CABLES)                           \
  X(KART)                             \
  X(CLAVO)                            \
  X(PUESTO_GASOLINA)                  \
  X(TANQUE_GASOLINA)                  \
  X(CHAQUETA_GUARDA)                  \
  X(MALETIN)                          \
  X(ROD_ITEMS)                        \
  X(WALL)                             \
  X(ROD_DIARY)                        \
  X(LADDER)                           \
  X(PAPELERA)                         \
  X(BOTON)                            \
  X(RANURA_MONEDAS)                   \
  X(COMPUERTA)                        \
  X(MAQUINA_REGISTRADORA)             \
  X(PALANCA)

using IN = InteractableItemName;
#define VELORIN_NAME_ENTRY(n) {#n, IN::n},
constexpr std::pair<std::string_view, IN> kNames[] = {VELORIN_INTERACTABLE_NAMES(VELORIN_NAME_ENTRY)};

}  // namespace

std::string_view ToString(InteractableItemName v) {
  for (auto& [name, value] : kNames)
    if (value == v) return name;
  return {};
}

std::optional<InteractableItemName> ParseInteractableItemName(std::string_view n) {
  for (auto& [name, value] : kNames)
    if (name == n) return value;
  return std::nullopt;
}

std::string TranslateTerm(const engine::TermKey& key) {
  if (key.empty()) return {};
  engine::Localization* loc = engine::Localization::current();
  return loc ? loc->Translate(key.str()) : key.str();
}

void InteractableItemData::Reflect(engine::TypeBuilder<InteractableItemData>& t) {
  t.Field("name", &InteractableItemData::name)
      .Field("nameKey", &InteractableItemData::nameKey)
      .Field("interactionKey", &InteractableItemData::interactionKey)
      .Field("tryInteractionKey", &InteractableItemData::tryInteractionKey)
      .Field("interactSprite", &InteractableItemData::interactSprite);
}

std::string InteractableItem::localizedName() const {
  return {};
}

std::string InteractableItem::localizedInteractionName() const {
  return {};
}

std::string InteractableItem::iconSprite() const {
  return InteractableItemsManager::instance ? InteractableItemsManager::instance->defaultInteractSprite : std::string();
}

std::string InteractableItem::localizedTryInteractionName() const {
  return {};
}

void InteractableItem::Interact() {}

void InteractableItem::Initialize() {
  mTrans = transform();
}

void InteractableItem::Awake() {
  Initialize();
}

void InteractableItem::Reflect(engine::TypeBuilder<InteractableItem>& t) {
  t.Field("interactionAvailable", &InteractableItem::interactionAvailable, true);
}

void RegisterInteractableTypes(engine::TypeRegistry& types) {
  types.RegisterEnum<InteractableItemName>("InteractableItemName", {VELORIN_INTERACTABLE_NAMES(VELORIN_NAME_ENTRY)});
  types.RegisterRecord<InteractableItemData>("InteractableItemData");
  types.RegisterComponent<InteractableItem>("InteractableItem");
}

}  // namespace velorin
