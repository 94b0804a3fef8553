/*
 * Converts the game's shared enumerations to and from their member names, and gives the type
 * registry the same names. Each enumeration has one constant table of value and name pairs; the
 * ToString overloads search it by value and the Parse functions search it by name, both through
 * the NameOf and ValueOf helpers. Registration does not read these tables but spells out its own
 * lists, so a member that is added or renamed has to be changed in the enumeration, in its table
 * and in its registration list. Nothing here holds changeable state, and the lookups do not depend
 * on registration having run.
 */
#include "game/core/GameTypes.h"

#include <array>
#include <utility>

#include "engine/core/TypeRegistry.h"
#include "game/util/EnumNames.h"

namespace velorin {
namespace {

using GS = GameScene;
// The array length is written out by hand. A surplus entry fails to compile, but a missing one
// compiles and leaves a zero-filled pair at the end, here MENU with an empty name, so raise the
// count together with the entries.
constexpr std::array<std::pair<GS, std::string_view>, 7> kScenes{{{GS::MENU, "MENU"},
                                                                  {GS::BARRIO, "BARRIO"},
                                                                  {GS::CASETA, "CASETA"},
                                                                  {GS::CAFETERIA, "CAFETERIA"},
                                                                  {GS::ALMACEN, "ALMACEN"},
                                                                  {GS::PARQUE, "PARQUE"},
                                                                  {GS::GAMEOVER1, "GAMEOVER1"}}};
using GM = GameMode;
constexpr std::array<std::pair<GM, std::string_view>, 4> kModes{
    {{GM::GHOST, "GHOST"}, {GM::NORMAL, "NORMAL"}, {GM::HARD, "HARD"}, {GM::EXTREME, "EXTREME"}}};
using ST = GameplayState;
// These names are in mixed case, unlike the other tables, because each string repeats its
// enumerator letter for letter.
constexpr std::array<std::pair<ST, std::string_view>, 5> kStates{{{ST::Starting, "Starting"},
                                                                  {ST::Playing, "Playing"},
                                                                  {ST::Catched, "Catched"},
                                                                  {ST::Ending, "Ending"},
                                                                  {ST::GameOver, "GameOver"}}};
// The single Z in PUZLE is the enumerator's own spelling. Data files use these names, so
// correcting the string alone would leave existing data with an unknown name.
constexpr std::array<std::pair<HintType, std::string_view>, 2> kHints{
    {{HintType::ITEM, "ITEM"}, {HintType::PUZLE, "PUZLE"}}};
using CB = CheckBoxType;
// The values skip 4, so an entry's position is not its value: LANGUAGE is 5 but sits at index 4,
// while index 5 holds CAPTIONS, whose value is 6. Pairing value with name keeps the gap harmless;
// indexing by value would give the wrong name.
constexpr std::array<std::pair<CB, std::string_view>, 6> kChecks{{{CB::TUTORIAL, "TUTORIAL"},
                                                                  {CB::BLOOD, "BLOOD"},
                                                                  {CB::LIGHT_EFFECTS, "LIGHT_EFFECTS"},
                                                                  {CB::GRAPHICS_QUALITY, "GRAPHICS_QUALITY"},
                                                                  {CB::LANGUAGE, "LANGUAGE"},
                                                                  {CB::CAPTIONS, "CAPTIONS"}}};
using SL = SliderType;
constexpr std::array<std::pair<SL, std::string_view>, 5> kSliders{{{SL::MUSIC, "MUSIC"},
                                                                   {SL::SOUND, "SOUND"},
                                                                   {SL::SENSIBILITY, "SENSIBILITY"},
                                                                   {SL::INTERFACE, "INTERFACE"},
                                                                   {SL::JOYSTICK, "JOYSTICK"}}};
using PN = PlacementName;
// Values start at -1, so each entry sits one place after its value: NONE is at index 0 and
// CHARGE_WEAPON, value 12, at index 13, which makes 14 entries. The spelling varies between PUZZLE
// and PUZLE from member to member and has to be copied exactly.
constexpr std::array<std::pair<PN, std::string_view>, 14> kPlacements{{
    {PN::NONE, "NONE"},
    {PN::STARTUP, "STARTUP"},
    {PN::BACKTOMENU, "BACKTOMENU"},
    {PN::DAYOVER, "DAYOVER"},
    {PN::GAMEOVER, "GAMEOVER"},
    {PN::GHOSTMODE, "GHOSTMODE"},
    {PN::EXTRALIFE, "EXTRALIFE"},
    {PN::HINT_UNLOCKPUZZLE_LOCATION, "HINT_UNLOCKPUZZLE_LOCATION"},
    {PN::HINT_UNLOCKITEM_LOCATION, "HINT_UNLOCKITEM_LOCATION"},
    {PN::HINT_UNLOCKPUZZLE_LINKEDITEM, "HINT_UNLOCKPUZZLE_LINKEDITEM"},
    {PN::HINT_UNLOCKITEM_LINKEDPUZLE, "HINT_UNLOCKITEM_LINKEDPUZLE"},
    {PN::HINT_UNLOCKPUZLE_INFO, "HINT_UNLOCKPUZLE_INFO"},
    {PN::HINT_UNLOCKITEM_RADAR, "HINT_UNLOCKITEM_RADAR"},
    {PN::CHARGE_WEAPON, "CHARGE_WEAPON"},
}};

}  // namespace

std::string_view ToString(GameScene v) {
  return NameOf(kScenes, v);
}
std::string_view ToString(GameMode v) {
  return NameOf(kModes, v);
}
std::string_view ToString(GameplayState v) {
  return NameOf(kStates, v);
}
std::string_view ToString(HintType v) {
  return NameOf(kHints, v);
}
std::string_view ToString(CheckBoxType v) {
  return NameOf(kChecks, v);
}
std::string_view ToString(SliderType v) {
  return NameOf(kSliders, v);
}
std::string_view ToString(PlacementName v) {
  return NameOf(kPlacements, v);
}

// An unknown name gives an empty optional rather than a default, which keeps it apart from MENU,
// whose value is 0. Test the optional itself before using the value.
std::optional<GameScene> ParseGameScene(std::string_view n) {
  return ValueOf(kScenes, n);
}
std::optional<GameMode> ParseGameMode(std::string_view n) {
  return ValueOf(kModes, n);
}
std::optional<GameplayState> ParseGameplayState(std::string_view n) {
  return ValueOf(kStates, n);
}
std::optional<HintType> ParseHintType(std::string_view n) {
  return ValueOf(kHints, n);
}
// The name "NONE" is a successful parse that holds the value -1, whereas an unknown name gives
// nullopt; callers have to treat the two separately.
std::optional<PlacementName> ParsePlacementName(std::string_view n) {
  return ValueOf(kPlacements, n);
}

// The aliases are declared again inside the function and hide the identical ones above, so each
// list can be read on its own.
void RegisterGameTypeEnums(engine::TypeRegistry& types) {
  using GS = GameScene;
  types.RegisterEnum<GS>("GameScene", {{"MENU", GS::MENU},
                                       {"BARRIO", GS::BARRIO},
                                       {"CASETA", GS::CASETA},
                                       {"CAFETERIA", GS::CAFETERIA},
                                       {"ALMACEN", GS::ALMACEN},
                                       {"PARQUE", GS::PARQUE},
                                       {"GAMEOVER1", GS::GAMEOVER1}});
  using GM = GameMode;
  // GameModeData reflects a field of this type, so these are the names by which authored rules can
  // state their mode.
  types.RegisterEnum<GM>("GameMode",
                         {{"GHOST", GM::GHOST}, {"NORMAL", GM::NORMAL}, {"HARD", GM::HARD}, {"EXTREME", GM::EXTREME}});
  using ST = GameplayState;
  types.RegisterEnum<ST>("GameplayState", {{"Starting", ST::Starting},
                                           {"Playing", ST::Playing},
                                           {"Catched", ST::Catched},
                                           {"Ending", ST::Ending},
                                           {"GameOver", ST::GameOver}});
  types.RegisterEnum<HintType>("HintType", {{"ITEM", HintType::ITEM}, {"PUZLE", HintType::PUZLE}});
  using CB = CheckBoxType;
  // Each name is listed with its enumerator, so the unused value 4 needs no filler entry.
  types.RegisterEnum<CB>("CheckBoxType", {{"TUTORIAL", CB::TUTORIAL},
                                          {"BLOOD", CB::BLOOD},
                                          {"LIGHT_EFFECTS", CB::LIGHT_EFFECTS},
                                          {"GRAPHICS_QUALITY", CB::GRAPHICS_QUALITY},
                                          {"LANGUAGE", CB::LANGUAGE},
                                          {"CAPTIONS", CB::CAPTIONS}});
  using SL = SliderType;
  types.RegisterEnum<SL>("SliderType", {{"MUSIC", SL::MUSIC},
                                        {"SOUND", SL::SOUND},
                                        {"SENSIBILITY", SL::SENSIBILITY},
                                        {"INTERFACE", SL::INTERFACE},
                                        {"JOYSTICK", SL::JOYSTICK}});
  using PN = PlacementName;
  // NONE is registered like any other member, so data can state explicitly that there is no
  // placement.
  types.RegisterEnum<PN>("PlacementName", {{"NONE", PN::NONE},
                                           {"STARTUP", PN::STARTUP},
                                           {"BACKTOMENU", PN::BACKTOMENU},
                                           {"DAYOVER", PN::DAYOVER},
                                           {"GAMEOVER", PN::GAMEOVER},
                                           {"GHOSTMODE", PN::GHOSTMODE},
                                           {"EXTRALIFE", PN::EXTRALIFE},
                                           {"HINT_UNLOCKPUZZLE_LOCATION", PN::HINT_UNLOCKPUZZLE_LOCATION},
                                           {"HINT_UNLOCKITEM_LOCATION", PN::HINT_UNLOCKITEM_LOCATION},
                                           {"HINT_UNLOCKPUZZLE_LINKEDITEM", PN::HINT_UNLOCKPUZZLE_LINKEDITEM},
                                           {"HINT_UNLOCKITEM_LINKEDPUZLE", PN::HINT_UNLOCKITEM_LINKEDPUZLE},
                                           {"HINT_UNLOCKPUZLE_INFO", PN::HINT_UNLOCKPUZLE_INFO},
                                           {"HINT_UNLOCKITEM_RADAR", PN::HINT_UNLOCKITEM_RADAR},
                                           {"CHARGE_WEAPON", PN::CHARGE_WEAPON}});
}

}  // namespace velorin
