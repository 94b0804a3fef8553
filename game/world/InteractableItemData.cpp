/*
 * Turns interactable kinds into text and back, translates term keys, and registers the kinds and
 * their display record. One macro list feeds both the lookup table and the registry, so the two
 * cannot drift apart.
 */
#include "game/world/InteractableItemData.h"

#include <array>
#include <utility>

#include "engine/text/Localization.h"
#include "game/util/EnumNames.h"

namespace velorin {
namespace {

// A new kind needs a line here as well as its enumerator in the header; left out here, it has no
// name in the table or the registry. Numeric values come from the enum, so the order of this list
// does not affect them.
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
// The pair spells out both types so that to_array can deduce its element type: DOOR becomes
// {IN::DOOR, "DOOR"}. The registry entry above holds the same two parts the other way round.
#define VELORIN_TABLE_ENTRY(n) std::pair{IN::n, std::string_view(#n)},
constexpr auto kNames = std::to_array({VELORIN_INTERACTABLE_NAMES(VELORIN_TABLE_ENTRY)});
#undef VELORIN_TABLE_ENTRY

}  // namespace

std::string_view ToString(InteractableItemName v) {
  return NameOf(kNames, v);
}

std::optional<InteractableItemName> ParseInteractableItemName(std::string_view n) {
  return ValueOf(kNames, n);
}

std::string TranslateTerm(const engine::TermKey& key) {
  // An empty key leaves before the localisation is consulted, so an unauthored text stays blank.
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

void RegisterInteractableDataTypes(engine::TypeRegistry& types) {
  // VELORIN_NAME_ENTRY is used here, which is why it is not undefined beside the table macro.
  types.RegisterEnum<InteractableItemName>("InteractableItemName", {VELORIN_INTERACTABLE_NAMES(VELORIN_NAME_ENTRY)});
  types.RegisterRecord<InteractableItemData>("InteractableItemData");
}

}  // namespace velorin
