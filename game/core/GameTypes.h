#pragma once
// Enumerations shared across the game, with their stored values and the
// member names used in data files, logs and analytics.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {
class TypeRegistry;
}

namespace velorin {

// Game scenes; value + 2 is the engine build index.
enum class GameScene : std::int32_t {
  MENU = 0,
  BARRIO = 1,
  CASETA = 2,
  CAFETERIA = 3,
  ALMACEN = 4,
  PARQUE = 5,
  GAMEOVER1 = 6
};

enum class GameMode : std::int32_t { GHOST = 0, NORMAL = 1, HARD = 2, EXTREME = 3 };

enum class GameplayState : std::int32_t { Starting = 0, Playing = 1, Catched = 2, Ending = 3, GameOver = 4 };

enum class HintType : std::int32_t { ITEM = 0, PUZLE = 1 };

// Integer settings edited by checkboxes (stored as ints).
enum class CheckBoxType : std::int32_t {
  TUTORIAL = 0,
  BLOOD = 1,
  LIGHT_EFFECTS = 2,
  GRAPHICS_QUALITY = 3,
  LANGUAGE = 5,
  CAPTIONS = 6
};

// Float settings edited by sliders.
enum class SliderType : std::int32_t { MUSIC = 0, SOUND = 1, SENSIBILITY = 2, INTERFACE = 3, JOYSTICK = 4 };

// Advert placements.
enum class PlacementName : std::int32_t {
  NONE = -1,
  STARTUP = 0,
  BACKTOMENU = 1,
  DAYOVER = 2,
  GAMEOVER = 3,
  GHOSTMODE = 4,
  EXTRALIFE = 5,
  HINT_UNLOCKPUZZLE_LOCATION = 6,
  HINT_UNLOCKITEM_LOCATION = 7,
  HINT_UNLOCKPUZZLE_LINKEDITEM = 8,
  HINT_UNLOCKITEM_LINKEDPUZLE = 9,
  HINT_UNLOCKPUZLE_INFO = 10,
  HINT_UNLOCKITEM_RADAR = 11,
  CHARGE_WEAPON = 12,
};

// Member names ("NORMAL", "Catched", ...); "" for a value outside the enumeration.
std::string_view ToString(GameScene v);
std::string_view ToString(GameMode v);
std::string_view ToString(GameplayState v);
std::string_view ToString(HintType v);
std::string_view ToString(CheckBoxType v);
std::string_view ToString(SliderType v);
std::string_view ToString(PlacementName v);

// Member name to value; nullopt for an unknown name.
std::optional<GameScene> ParseGameScene(std::string_view name);
std::optional<GameMode> ParseGameMode(std::string_view name);
std::optional<GameplayState> ParseGameplayState(std::string_view name);
std::optional<HintType> ParseHintType(std::string_view name);
std::optional<PlacementName> ParsePlacementName(std::string_view name);

// Registers every enumeration above by member name, for the data files.
void RegisterGameTypeEnums(engine::TypeRegistry& types);

}  // namespace velorin
