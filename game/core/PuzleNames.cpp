/*
 * Translates puzzle and item values to their member names and back, and registers the same names
 * with the engine's type registry. The two constant tables serve ToString and the parse functions,
 * while RegisterPuzleNameTypes carries its own lists. A new member therefore has to be added to
 * the enum, to its table with the size raised, and to its registration list. Since data is stored
 * by member name, changing the text of an entry makes names already stored under the old text
 * unknown.
 */
#include "game/core/PuzleNames.h"

#include <array>
#include <utility>

#include "game/util/EnumNames.h"

namespace velorin {
namespace {

using PZ = PuzleName;
// The size is written by hand: NONE is -1 and the others run from 0 to 26, which makes 28. An
// entry beyond the size does not compile. A size that is too large does compile and leaves
// trailing pairs with value 0 and an empty name, and 0 is the value of OPEN_START_ROOM_WINDOW.
// Because of NONE, positions are one ahead of values: PLACE_ROPE has value 1 but stands at index
// 2, so the table cannot be indexed by value.
constexpr std::array<std::pair<PZ, std::string_view>, 28> kPuzleNames{{
    {PZ::NONE, "NONE"},
    {PZ::OPEN_START_ROOM_WINDOW, "OPEN_START_ROOM_WINDOW"},
    {PZ::PLACE_ROPE, "PLACE_ROPE"},
    {PZ::HIDE_DOG_HOUSE, "HIDE_DOG_HOUSE"},
    {PZ::PLACE_MAP, "PLACE_MAP"},
    {PZ::READ_MAP, "READ_MAP"},
    {PZ::CUT_WIRE, "CUT_WIRE"},
    {PZ::READ_TURN_CLOTHES, "READ_TURN_CLOTHES"},
    {PZ::USE_CARD, "USE_CARD"},
    {PZ::GUARD_ROOM_OPEN, "GUARD_ROOM_OPEN"},
    {PZ::JOIN_CABLES, "JOIN_CABLES"},
    {PZ::DRIVE_KART, "DRIVE_KART"},
    {PZ::BREAK_STRUCTURE1, "BREAK_STRUCTURE1"},
    {PZ::BREAK_STRUCTURE2, "BREAK_STRUCTURE2"},
    {PZ::BREAK_CASETA_WINDOW, "BREAK_CASETA_WINDOW"},
    {PZ::REMOVE_CASETA_WINDOW_NAILS, "REMOVE_CASETA_WINDOW_NAILS"},
    {PZ::LOAD_KART, "LOAD_KART"},
    {PZ::LOAD_COMBUSTIBLE_HOLDER, "LOAD_COMBUSTIBLE_HOLDER"},
    {PZ::OPEN_CHAQUETA, "OPEN_CHAQUETA"},
    {PZ::ABRIR_JAULA_1, "ABRIR_JAULA_1"},
    {PZ::PULSAR_BOTON_CON_TIRACHINAS, "PULSAR_BOTON_CON_TIRACHINAS"},
    {PZ::ENGRASAR_PUERTA_TUBERIA, "ENGRASAR_PUERTA_TUBERIA"},
    {PZ::CAJA_REGISTRADORA, "CAJA_REGISTRADORA"},
    {PZ::PAPELERA_CAFETERIA, "PAPELERA_CAFETERIA"},
    {PZ::USAR_MONEDA_MAQUINA, "USAR_MONEDA_MAQUINA"},
    {PZ::SACAR_PISTOLA_MAQUINA, "SACAR_PISTOLA_MAQUINA"},
    {PZ::ABRIR_GARAJE_CAFETERIA, "ABRIR_GARAJE_CAFETERIA"},
    {PZ::ACTIVAR_GRUA, "ACTIVAR_GRUA"},
}};

using IT = PuzleItemName;
// Values 0 to 23 give 24 entries and LLAVES_REPUESTO, with value 90, is the 25th. It stands at
// index 24, so a value cannot serve as an index here either. As above, the size must grow with the
// list; a spare slot would hold value 0, which is NONE, with an empty name.
constexpr std::array<std::pair<IT, std::string_view>, 25> kPuzleItemNames{{
    {IT::NONE, "NONE"},
    {IT::ROPE, "ROPE"},
    {IT::MAP, "MAP"},
    {IT::ALICATES, "ALICATES"},
    {IT::LLAVE_GUARDA, "LLAVE_GUARDA"},
    {IT::TARJETA_IDENTIFICACION_1, "TARJETA_IDENTIFICACION_1"},
    {IT::TARJETA_IDENTIFICACION_2, "TARJETA_IDENTIFICACION_2"},
    {IT::TARJETA_IDENTIFICACION_3, "TARJETA_IDENTIFICACION_3"},
    {IT::TARJETA_IDENTIFICACION_4, "TARJETA_IDENTIFICACION_4"},
    {IT::CINTA_AISLANTE, "CINTA_AISLANTE"},
    {IT::TIRACHINAS, "TIRACHINAS"},
    {IT::PIEDRA, "PIEDRA"},
    {IT::PALANCA, "PALANCA"},
    {IT::BIDON_GASOLINA, "BIDON_GASOLINA"},
    {IT::TARJETA_IDENTIFICACION_5, "TARJETA_IDENTIFICACION_5"},
    {IT::TARJETA_IDENTIFICACION_6, "TARJETA_IDENTIFICACION_6"},
    {IT::TARJETA_IDENTIFICACION_7, "TARJETA_IDENTIFICACION_7"},
    {IT::KART, "KART"},
    {IT::LLAVE_ALMACEN_CAFETERIA, "LLAVE_ALMACEN_CAFETERIA"},
    {IT::ACEITERA, "ACEITERA"},
    {IT::PISTOLA_PINTURA, "PISTOLA_PINTURA"},
    {IT::CODIGO_REGISTRADORA, "CODIGO_REGISTRADORA"},
    {IT::MONEDA, "MONEDA"},
    {IT::BALON_RUGBY, "BALON_RUGBY"},
    {IT::LLAVES_REPUESTO, "LLAVES_REPUESTO"},
}};

}  // namespace

// The parameter type picks the table, which matters because both enums have a NONE: here it is -1,
// for items it is 0. A number has to be cast to the right enum before the call.
std::string_view ToString(PuzleName v) {
  return NameOf(kPuzleNames, v);
}
// Values between 23 and 90 belong to no item, so a number cast to this type, such as 24, has no
// name in the table.
std::string_view ToString(PuzleItemName v) {
  return NameOf(kPuzleItemNames, v);
}
// "NONE" is a listed name and yields PuzleName::NONE, which is a filled optional. Callers that
// want a real puzzle must test for that value as well as for an empty result.
std::optional<PuzleName> ParsePuzleName(std::string_view name) {
  return ValueOf(kPuzleNames, name);
}
// Item names are looked up apart from puzzle names: "ROPE" is an item while "PLACE_ROPE" is a
// puzzle, and neither is in the other's table.
std::optional<PuzleItemName> ParsePuzleItemName(std::string_view name) {
  return ValueOf(kPuzleItemNames, name);
}

// The lists here are separate from the tables above and nothing compares the two. A member added
// only to a table can be parsed by name but is missing from the registry, and one added only here
// has no entry for ToString. Keep spelling and value the same in both places.
void RegisterPuzleNameTypes(engine::TypeRegistry& types) {
  types.RegisterEnum<PuzleName>("PuzleName", {
                                                 {"NONE", PZ::NONE},
                                                 {"OPEN_START_ROOM_WINDOW", PZ::OPEN_START_ROOM_WINDOW},
                                                 {"PLACE_ROPE", PZ::PLACE_ROPE},
                                                 {"HIDE_DOG_HOUSE", PZ::HIDE_DOG_HOUSE},
                                                 {"PLACE_MAP", PZ::PLACE_MAP},
                                                 {"READ_MAP", PZ::READ_MAP},
                                                 {"CUT_WIRE", PZ::CUT_WIRE},
                                                 {"READ_TURN_CLOTHES", PZ::READ_TURN_CLOTHES},
                                                 {"USE_CARD", PZ::USE_CARD},
                                                 {"GUARD_ROOM_OPEN", PZ::GUARD_ROOM_OPEN},
                                                 {"JOIN_CABLES", PZ::JOIN_CABLES},
                                                 {"DRIVE_KART", PZ::DRIVE_KART},
                                                 {"BREAK_STRUCTURE1", PZ::BREAK_STRUCTURE1},
                                                 {"BREAK_STRUCTURE2", PZ::BREAK_STRUCTURE2},
                                                 {"BREAK_CASETA_WINDOW", PZ::BREAK_CASETA_WINDOW},
                                                 {"REMOVE_CASETA_WINDOW_NAILS", PZ::REMOVE_CASETA_WINDOW_NAILS},
                                                 {"LOAD_KART", PZ::LOAD_KART},
                                                 {"LOAD_COMBUSTIBLE_HOLDER", PZ::LOAD_COMBUSTIBLE_HOLDER},
                                                 {"OPEN_CHAQUETA", PZ::OPEN_CHAQUETA},
                                                 {"ABRIR_JAULA_1", PZ::ABRIR_JAULA_1},
                                                 {"PULSAR_BOTON_CON_TIRACHINAS", PZ::PULSAR_BOTON_CON_TIRACHINAS},
                                                 {"ENGRASAR_PUERTA_TUBERIA", PZ::ENGRASAR_PUERTA_TUBERIA},
                                                 {"CAJA_REGISTRADORA", PZ::CAJA_REGISTRADORA},
                                                 {"PAPELERA_CAFETERIA", PZ::PAPELERA_CAFETERIA},
                                                 {"USAR_MONEDA_MAQUINA", PZ::USAR_MONEDA_MAQUINA},
                                                 {"SACAR_PISTOLA_MAQUINA", PZ::SACAR_PISTOLA_MAQUINA},
                                                 {"ABRIR_GARAJE_CAFETERIA", PZ::ABRIR_GARAJE_CAFETERIA},
                                                 {"ACTIVAR_GRUA", PZ::ACTIVAR_GRUA},
                                             });
  // The name given with each value is what the registry knows, so the numbers, including the jump
  // from 23 to 90, need not appear in data that goes by name.
  types.RegisterEnum<PuzleItemName>("PuzleItemName", {
                                                         {"NONE", IT::NONE},
                                                         {"ROPE", IT::ROPE},
                                                         {"MAP", IT::MAP},
                                                         {"ALICATES", IT::ALICATES},
                                                         {"LLAVE_GUARDA", IT::LLAVE_GUARDA},
                                                         {"TARJETA_IDENTIFICACION_1", IT::TARJETA_IDENTIFICACION_1},
                                                         {"TARJETA_IDENTIFICACION_2", IT::TARJETA_IDENTIFICACION_2},
                                                         {"TARJETA_IDENTIFICACION_3", IT::TARJETA_IDENTIFICACION_3},
                                                         {"TARJETA_IDENTIFICACION_4", IT::TARJETA_IDENTIFICACION_4},
                                                         {"CINTA_AISLANTE", IT::CINTA_AISLANTE},
                                                         {"TIRACHINAS", IT::TIRACHINAS},
                                                         {"PIEDRA", IT::PIEDRA},
                                                         {"PALANCA", IT::PALANCA},
                                                         {"BIDON_GASOLINA", IT::BIDON_GASOLINA},
                                                         {"TARJETA_IDENTIFICACION_5", IT::TARJETA_IDENTIFICACION_5},
                                                         {"TARJETA_IDENTIFICACION_6", IT::TARJETA_IDENTIFICACION_6},
                                                         {"TARJETA_IDENTIFICACION_7", IT::TARJETA_IDENTIFICACION_7},
                                                         {"KART", IT::KART},
                                                         {"LLAVE_ALMACEN_CAFETERIA", IT::LLAVE_ALMACEN_CAFETERIA},
                                                         {"ACEITERA", IT::ACEITERA},
                                                         {"PISTOLA_PINTURA", IT::PISTOLA_PINTURA},
                                                         {"CODIGO_REGISTRADORA", IT::CODIGO_REGISTRADORA},
                                                         {"MONEDA", IT::MONEDA},
                                                         {"BALON_RUGBY", IT::BALON_RUGBY},
                                                         {"LLAVES_REPUESTO", IT::LLAVES_REPUESTO},
                                                     });
}

}  // namespace velorin
