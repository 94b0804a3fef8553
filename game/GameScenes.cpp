#include "game/GameScenes.h"

namespace velorin {

void RegisterGameScenes(engine::Engine& engine) {
  static constexpr const char* kNames[] = {"Startup", "Configuration", "Menu",      "Barrio",   "Caseta",
                                           "Cafeteria", "Almacen",      "Parque",    "GameOver1"};
  for (int i = 0; i < 9; ++i) {
    // Scene contents arrive as data files; until then each is an empty stage.
    engine.scenes().Register(i, kNames[i], [](engine::Scene&) { return true; });
  }
}

}  // namespace velorin
