#pragma once
// The engine systems every run of the game has, installed in the order the
// game starts them: motion (with timelines' sound cues routed to the audio
// manager), audio, the interface, the game's data files, physics. The app
// adds the window, input and renderer around them; tests install the same
// set with a silent audio device.

#include <string>

#include "engine/audio/AudioManager.h"
#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/SceneAssets.h"

namespace velorin {

struct GameSystems {
  engine::AudioManager* audio = nullptr;
  engine::SceneAssets* assets = nullptr;
  engine::PhysicsWorld* physics = nullptr;
  bool ui = false;  // false when the interface could not start (logged)
};

// `audio.libraryPath` defaults to the assets folder's sound bank.
GameSystems InstallGameSystems(engine::Engine& engine, const std::string& assetsDir, engine::AudioOptions audio = {});

}  // namespace velorin
