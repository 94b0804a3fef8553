#pragma once
// The kinds of interactable object and their display data: each kind's
// name, interact-button caption, failed-attempt text (term keys) and
// interact-button icon, authored in the items manager's list.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/TermKey.h"
#include "engine/core/TypeRegistry.h"

namespace velorin {

enum class InteractableItemName : std::int32_t {
  DOOR = 0,
  DRAWER = 1,
  LOCKER = 2,
  VALLA = 3,
  VENTANA = 4,
  MESA = 5,
  MAPA = 6,
  CABLE = 7,
  DELANTAL = 8,
  LECTOR_TARJETAS = 9,
  CABLES = 10,
  KART = 11,
  CLAVO = 12,
  PUESTO_GASOLINA = 13,
  TANQUE_GASOLINA = 14,
  CHAQUETA_GUARDA = 15,
  MALETIN = 16,
  ROD_ITEMS = 17,
  WALL = 18,
  ROD_DIARY = 19,
  LADDER = 20,
  PAPELERA = 21,
  BOTON = 22,
  RANURA_MONEDAS = 23,
  COMPUERTA = 24,
  MAQUINA_REGISTRADORA = 25,
  PALANCA = 26,
};

std::string_view ToString(InteractableItemName v);
std::optional<InteractableItemName> ParseInteractableItemName(std::string_view name);

struct InteractableItemData {
  InteractableItemName name = InteractableItemName::DOOR;
  engine::TermKey nameKey;
  engine::TermKey interactionKey;
  engine::TermKey tryInteractionKey;
  // A picture in the assets folder ("ui/icon_interact.png"); empty: the default icon.
  std::string interactSprite;

  static void Reflect(engine::TypeBuilder<InteractableItemData>& t);
};

// The translation of a term key in the current language (the key itself
// without a localisation); "" for an empty key.
std::string TranslateTerm(const engine::TermKey& key);

void RegisterInteractableDataTypes(engine::TypeRegistry& types);

}  // namespace velorin
