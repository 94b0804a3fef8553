#pragma once
// The rules of one game mode as the play window lists them: term keys of
// the rule lines, authored on the game manager, one entry per mode.

#include <vector>

#include "engine/core/TermKey.h"
#include "engine/core/TypeRegistry.h"
#include "game/core/GameTypes.h"

namespace velorin {

struct GameModeData {
  GameMode mode = GameMode::NORMAL;
  std::vector<engine::TermKey> rules;

  static void Reflect(engine::TypeBuilder<GameModeData>& t) {
    t.Field("mode", &GameModeData::mode).Field("rules", &GameModeData::rules);
  }
};

}  // namespace velorin
