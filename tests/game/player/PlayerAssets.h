#pragma once
// The shipped assets for player tests, behind plain functions: engine/scene
// and the clip headers of engine/motion both declare an engine::Pose, so a
// test that needs the timelines cannot include the scene loader.

#include "engine/core/Engine.h"
#include "engine/core/Math.h"

namespace velorin::test {

// The game's types, layers and tags, and its templates, from the shipped assets.
void InstallShippedAssets(engine::Engine& engine);
// A copy of the player template with its capsule's middle at `at`.
engine::GameObject* InstantiatePlayer(engine::Vec3 at);

}  // namespace velorin::test
