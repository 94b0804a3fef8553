#pragma once
// The names of the game's puzzles and puzzle items, shared by the gameplay
// controllers, the world objects, the registries and the hints. Stored and
// authored by member name.

#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/core/TypeRegistry.h"

namespace velorin {

enum class PuzleName : std::int32_t {
  NONE = -1,
  OPEN_START_ROOM_WINDOW = 0,
  PLACE_ROPE = 1,
  HIDE_DOG_HOUSE = 2,
  PLACE_MAP = 3,
  READ_MAP = 4,
  CUT_WIRE = 5,
  READ_TURN_CLOTHES = 6,
  USE_CARD = 7,
  GUARD_ROOM_OPEN = 8,
  JOIN_CABLES = 9,
  DRIVE_KART = 10,
  BREAK_STRUCTURE1 = 11,
  BREAK_STRUCTURE2 = 12,
  BREAK_CASETA_WINDOW = 13,
  REMOVE_CASETA_WINDOW_NAILS = 14,
  LOAD_KART = 15,
  LOAD_COMBUSTIBLE_HOLDER = 16,
  OPEN_CHAQUETA = 17,
  ABRIR_JAULA_1 = 18,
  PULSAR_BOTON_CON_TIRACHINAS = 19,
  ENGRASAR_PUERTA_TUBERIA = 20,
  CAJA_REGISTRADORA = 21,
  PAPELERA_CAFETERIA = 22,
  USAR_MONEDA_MAQUINA = 23,
  SACAR_PISTOLA_MAQUINA = 24,
  ABRIR_GARAJE_CAFETERIA = 25,
  ACTIVAR_GRUA = 26,
};

enum class PuzleItemName : std::int32_t {
  NONE = 0,
  ROPE = 1,
  MAP = 2,
  ALICATES = 3,
  LLAVE_GUARDA = 4,
  TARJETA_IDENTIFICACION_1 = 5,
  TARJETA_IDENTIFICACION_2 = 6,
  TARJETA_IDENTIFICACION_3 = 7,
  TARJETA_IDENTIFICACION_4 = 8,
  CINTA_AISLANTE = 9,
  TIRACHINAS = 10,
  PIEDRA = 11,
  PALANCA = 12,
  BIDON_GASOLINA = 13,
  TARJETA_IDENTIFICACION_5 = 14,
  TARJETA_IDENTIFICACION_6 = 15,
  TARJETA_IDENTIFICACION_7 = 16,
  KART = 17,
  LLAVE_ALMACEN_CAFETERIA = 18,
  ACEITERA = 19,
  PISTOLA_PINTURA = 20,
  CODIGO_REGISTRADORA = 21,
  MONEDA = 22,
  BALON_RUGBY = 23,
  LLAVES_REPUESTO = 90,
};

// Member names; "" for a value outside the enumeration.
std::string_view ToString(PuzleName v);
std::string_view ToString(PuzleItemName v);
std::optional<PuzleName> ParsePuzleName(std::string_view name);
std::optional<PuzleItemName> ParsePuzleItemName(std::string_view name);

// Registers both enumerations by member name for the data files.
void RegisterPuzleNameTypes(engine::TypeRegistry& types);

}  // namespace velorin
