// Scene files: loading a scene, instantiating a template (a stone per shot),
// and saving a scene back.

#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/SceneWriter.h"
#include "game/GameAssets.h"
#include "game/GameTemplates.h"

namespace {

// A location of `count` objects, each with a child and a Marker.
std::string LocationText(int count) {
  std::string objects;
  // The comma goes in front of every object but the first, so the list has no trailing comma,
  // which JSON forbids. A count of 0 leaves an empty children array, which still parses.
  for (int i = 0; i < count; ++i) {
    if (i) objects += ",";
    objects += R"({"name": "Prop)" + std::to_string(i) + R"(", "position": [1, 0, 2], "rotation": [0, 90, 0],
      "components": [{"type": "Marker", "fields": {"label": "prop", "radius": 0.5}}],
      "children": [{"name": "Part", "scale": [2, 2, 2]}]})";
  }
  return R"({"kind": "scene", "version": 1, "objects": [{"name": "Barrio", "children": [)" + objects + "]}]}";
}

struct World {
  World() {
    // Set before the assets are installed, so that messages below Error from the installation are
    // held back as well.
    engine::Log::SetLevel(engine::LogLevel::Error);
    assets = velorin::InstallGameAssets(engine, VELORIN_BENCH_ASSETS);
  }
  engine::Engine engine;
  // Borrowed from InstallGameAssets; World does not delete it.
  engine::SceneAssets* assets;
};

void BM_LoadScene(benchmark::State& state) {
  World w;
  const std::string text = LocationText(int(state.range(0)));
  engine::SceneLoader loader(w.assets->types());
  for (auto _ : state) {
    engine::LoadResult r = loader.LoadScene(w.engine, "bench.json", text);
    benchmark::DoNotOptimize(r.roots.data());
    // Clearing up is kept off the clock. Without it each pass would load into a scene still
    // holding the objects of all passes before.
    state.PauseTiming();
    for (auto* root : r.roots) engine::GameObject::Destroy(root);
    w.engine.Step(0);
    state.ResumeTiming();
  }
  // Two objects count for each prop, the prop and its Part, so Arg(100) gives 200 items per
  // iteration. The single Barrio root is left out.
  state.SetItemsProcessed(state.iterations() * state.range(0) * 2);
}
BENCHMARK(BM_LoadScene)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_InstantiateStone(benchmark::State& state) {
  World w;
  int made = 0;
  for (auto _ : state) {
    engine::GameObject* stone = engine::Instantiate(velorin::kPiedraTemplate, nullptr, {0, 1, 0}, {1, 0, 0, 0});
    benchmark::DoNotOptimize(stone);
    // Stones are cleared in batches of 256, because pausing the timer has a cost of its own that
    // would weigh on a microsecond benchmark if paid for each stone.
    if (++made % 256 == 0) {
      state.PauseTiming();
      for (auto* root : w.engine.scenes().GetActiveScene().GetRootGameObjects()) engine::GameObject::Destroy(root);
      w.engine.Step(0);
      state.ResumeTiming();
    }
  }
}
BENCHMARK(BM_InstantiateStone)->Unit(benchmark::kMicrosecond);

void BM_WriteScene(benchmark::State& state) {
  World w;
  // Loading happens once, outside the timed loop. The result has to outlive that loop, since the
  // writer is handed its roots and ids on each pass.
  engine::LoadResult r =
      engine::SceneLoader(w.assets->types()).LoadScene(w.engine, "bench.json", LocationText(int(state.range(0))));
  engine::SceneWriter writer(w.assets->types());
  for (auto _ : state) benchmark::DoNotOptimize(writer.WriteScene(r.roots, "bench.json", &r.ids).text.size());
  state.SetItemsProcessed(state.iterations() * state.range(0) * 2);
}
BENCHMARK(BM_WriteScene)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
