// How long a location takes to load, from the request to its first frame
// drawn (offscreen at 1280x720, Medium), with its baked navigation mesh;
// and how fast the shipped playtests run headless against real time.
//   location_bench --benchmark_repetitions=5 --benchmark_enable_random_interleaving=true
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "OffscreenRenderer.h"
#include "app/CommandLine.h"
#include "app/GameApp.h"
#include "engine/core/Engine.h"
#include "engine/navigation/NavMeshBakeStore.h"
#include "game/GameScenes.h"
#include "game/GameSystems.h"

namespace {

using Clock = std::chrono::steady_clock;

void BM_LocationLoad(benchmark::State& state) {
  engine::EngineOptions eo;
  eo.headless = true;
  engine::Engine e(eo);
  engine::RenderSystem* render = AttachOffscreenRenderer(e, state, 1);
  if (!render) return;
  engine::AudioOptions audio;
  audio.silent = true;
  velorin::InstallGameSystems(e, VELORIN_BENCH_ASSETS, audio);
  render->textures().assetsDir = VELORIN_BENCH_ASSETS;
  e.AddSystem(std::make_unique<engine::NavMeshBakeStore>(VELORIN_BENCH_ASSETS));
  velorin::RegisterGameScenes(e);
  const int index = int(state.range(0));
  // The load is requested in one frame and happens at its end; the next
  // frame is the first drawn.
  auto load = [&] {
    const int drawn = render->framesDrawn();
    const auto start = Clock::now();
    e.scenes().LoadScene(index);
    while (render->framesDrawn() < drawn + 2) e.Step(1 / 60.f);
    return std::chrono::duration<double>(Clock::now() - start).count();
  };
  const double first = load();  // shaders compiled for the first time in this run
  for (auto _ : state) state.SetIterationTime(load());
  state.counters["first_ms"] = first * 1000.0;
  state.SetLabel(e.scenes().NameOf(index));
}
BENCHMARK(BM_LocationLoad)
    ->DenseRange(velorin::kNeighbourhoodScene, velorin::kParkScene)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

// Game seconds per real second over one playtest, headless as CTest runs it.
void BM_PlaytestSpeed(benchmark::State& state) {
  const char* const kScripts[] = {"whole_run", "carry_to_shed", "look_and_hud"};
  const std::string script =
      std::string(VELORIN_BENCH_ASSETS) + "/../tests/playtests/" + kScripts[state.range(0)] + ".txt";
  const std::string dataDir =
      (std::filesystem::temp_directory_path() / ("velorin-playtest-bench-" + std::to_string(::getpid()))).string();
  double gameSeconds = 0, realSeconds = 0;
  for (auto _ : state) {
    std::filesystem::remove_all(dataDir);
    velorin::app::Options o;
    o.headless = true;
    o.playScript = script;
    o.dataDir = dataDir;
    o.logLevel = engine::LogLevel::Info;
    engine::Log::SetConsole(false);
    const auto start = Clock::now();
    const int code = velorin::app::RunGame(o);
    const double real = std::chrono::duration<double>(Clock::now() - start).count();
    state.SetIterationTime(real);
    if (code != 0) {
      state.SkipWithError(("the playtest failed: " + script).c_str());
      return;
    }
    // Each run of the game logs the game time it covered as it stops.
    std::ifstream log(dataDir + "/velorin.log");
    for (std::string line; std::getline(log, line);)
      if (auto at = line.find(" frames, "); at != std::string::npos && line.find("stopped after") != std::string::npos)
        gameSeconds += std::stod(line.substr(at + 9));
    realSeconds += real;
  }
  std::filesystem::remove_all(dataDir);
  state.counters["x_real_time"] = realSeconds > 0 ? gameSeconds / realSeconds : 0;
  state.SetLabel(kScripts[state.range(0)]);
}
BENCHMARK(BM_PlaytestSpeed)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

}  // namespace
BENCHMARK_MAIN();
