#pragma once
// The greybox yard: a street of houses at dusk built in code, the size of
// one of the game's locations (about 80 x 80 m, some 900 objects: houses
// with lit windows, fences, trees, parked cars, street lamps, glowing items,
// a pond, chimney smoke). It checks the renderer by eye and by frame time
// (--scene GreyboxYard) until the locations come from scene files.

#include "engine/core/Engine.h"

namespace velorin::app {

inline constexpr int kGreyboxYardScene = 100;

// Registers the yard with the scene manager under kGreyboxYardScene.
void RegisterGreyboxYard(engine::Engine& engine);
// Builds the yard into the active scene.
void BuildGreyboxYard(engine::Engine& engine);

}  // namespace velorin::app
