// The shipped assets for player tests.

#include "PlayerAssets.h"

#include "engine/scene/SceneAssets.h"
#include "game/GameAssets.h"
#include "game/GameTemplates.h"

namespace velorin::test {

engine::GameObject* InstantiatePlayer(engine::Vec3 at) {
  // The null parent puts `at` in world space, and the quaternion, w first, is the identity: the
  // copy starts unrotated, facing forwards.
  return engine::Instantiate(kPlayerTemplate, nullptr, at, engine::Quat(1, 0, 0, 0));
}

void InstallShippedAssets(engine::Engine& engine) {
  InstallGameAssets(engine, VELORIN_TEST_ASSETS);
}

}  // namespace velorin::test
