#pragma once
// Where a game keeps its baked navigation meshes: one file per scene,
// navmeshes/<scene name>.navmesh under the assets folder. A run without
// this system (tests, tools) builds every mesh at load, as before.
//
//   engine.AddSystem(std::make_unique<engine::NavMeshBakeStore>(assetsDir));

#include <string>

#include "engine/core/EngineSystem.h"

namespace engine {

class NavMeshBakeStore final : public EngineSystem {
 public:
  explicit NavMeshBakeStore(std::string assetsDir) : assetsDir_(std::move(assetsDir)) {}
  const char* systemName() const override { return "NavMeshBakeStore"; }

  // The file relative to the assets folder, and in full.
  static std::string RelativePathFor(const std::string& sceneName) { return "navmeshes/" + sceneName + ".navmesh"; }
  std::string PathFor(const std::string& sceneName) const { return assetsDir_ + "/" + RelativePathFor(sceneName); }

  // The one command that rebakes every scene's mesh.
  static constexpr const char* kRebakeCommand = "velorin --bake-navmeshes";

 private:
  std::string assetsDir_;
};

}  // namespace engine
