#pragma once
// The game's data files: every authored type registered once, the engine
// system that reads the files, and the list of files the game loads by name.

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/TypeRegistry.h"
#include "engine/scene/AssetChecker.h"
#include "engine/scene/SceneAssets.h"

namespace velorin {

// The sound bank, relative to the assets folder.
inline constexpr const char* kSoundBankFile = "audio/sounds.json";

// Every component, record and enum that data files may name: the engine's
// modules first, then the game's.
void RegisterGameTypes(engine::TypeRegistry& types);

// Adds the SceneAssets system for `assetsDir` to the engine, registers the
// game's types with it and applies the project file. Returns the system.
engine::SceneAssets* InstallGameAssets(engine::Engine& engine, const std::string& assetsDir);

// Tells the checker which files the game loads by name, and adds the checks
// of the other data files (the terms table, the sound bank) as they arrive.
void AddGameAssetChecks(engine::AssetChecker& checker);

}  // namespace velorin
