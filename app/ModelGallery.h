#pragma once
// The model gallery (--scene ModelGallery): every model of assets/models on
// a turntable with its name and size, twelve to a page, and Rod on his own,
// playing each of his clips in turn. Built in code from the folder, so a new
// model shows without editing anything; used to look at the models and by a
// screenshot test.

#include "engine/core/Engine.h"

namespace velorin::app {

inline constexpr int kModelGalleryScene = 99;

void RegisterModelGallery(engine::Engine& engine);
// Builds the gallery into the active scene; false when there is no model library.
bool BuildModelGallery(engine::Engine& engine);

}  // namespace velorin::app
