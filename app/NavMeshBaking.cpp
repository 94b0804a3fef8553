/*
 * Bakes or checks the navigation meshes of the game scenes, in a headless and silent engine of its
 * own. RunNavMeshBake and CheckNavMeshBakes both pass a callback to ForEachSurface, which loads
 * the scenes one after another. The surfaces belong to that engine, so a callback must not keep a
 * reference to one.
 */
#include "app/NavMeshBaking.h"

#include <functional>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/navigation/NavMeshBakeStore.h"
#include "engine/navigation/NavMeshSurface.h"
#include "game/GameScenes.h"
#include "game/GameSystems.h"

namespace velorin::app {
namespace {

// Loads each game scene in turn and hands over its navigation surfaces;
// Start has not run, so nothing is built yet.
void ForEachSurface(const std::string& assetsDir,
                    const std::function<void(const GameSceneFile&, engine::NavMeshSurface&)>& visit) {
  engine::EngineOptions eo;
  eo.headless = true;
  engine::Engine e(eo);
  engine::AudioOptions audio;
  audio.silent = true;
  InstallGameSystems(e, assetsDir, audio);
  e.AddSystem(std::make_unique<engine::NavMeshBakeStore>(assetsDir));
  RegisterGameScenes(e);
  for (const GameSceneFile& f : GameSceneFiles()) {
    e.scenes().LoadScene(f.buildIndex);
    e.Step(0);
    const int scene = e.scenes().GetActiveScene().handle;
    for (engine::NavMeshSurface* s : e.FindObjectsOfType<engine::NavMeshSurface>()) {
      // The search covers the whole engine; without this test a surface outside the active scene
      // could be reported under the wrong file.
      if (s->gameObject()->sceneHandle() != scene) continue;
      s->buildOnStart = false;  // the next scene's frame starts it
      visit(f, *s);
    }
  }
}

}  // namespace

int RunNavMeshBake(const std::string& assetsDir, std::ostream& out, std::ostream& err) {
  // A failed bake does not stop the run: the remaining surfaces are still tried, and a single
  // failure is enough for exit code 1.
  int failed = 0;
  ForEachSurface(assetsDir, [&](const GameSceneFile& f, engine::NavMeshSurface& s) {
    std::string error;
    if (s.Bake(error)) {
      out << "baked " << s.BakedMeshPath() << " from " << f.path << "\n";
    } else {
      err << f.path << ": " << s.gameObject()->name() << ": navigation mesh not baked: " << error << "\n";
      ++failed;
    }
  });
  return failed ? 1 : 0;
}

void CheckNavMeshBakes(const std::string& assetsDir, std::vector<engine::Fault>& faults) {
  const engine::LogLevel before = engine::Log::GetLevel();
  engine::Log::SetLevel(engine::LogLevel::Off);  // the scenes' own faults are reported by the file checks
  ForEachSurface(assetsDir, [&](const GameSceneFile& f, engine::NavMeshSurface& s) {
    std::string detail;
    using State = engine::NavMeshSurface::BakeState;
    const State state = s.CheckBake(detail);
    // A surface with no store or no geometry has nothing to compare, so it counts as no fault.
    if (state == State::Fresh || state == State::NoStore || state == State::NoGeometry) return;
    faults.push_back({assetsDir + "/" + f.path, s.gameObject()->name(),
                      engine::Str("baked navigation mesh ", s.BakedMeshPath(), ": ", detail,
                                  "; rebake with: ", engine::NavMeshBakeStore::kRebakeCommand)});
  });
  // The log level is shared, so the caller's level is put back.
  engine::Log::SetLevel(before);
}

}  // namespace velorin::app
