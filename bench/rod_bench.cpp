// What Rod costs a frame in the neighbourhood: his decision tick (sight and
// attack rays, the cone, posture and door rays) and his movement along his
// path, each measured on its own. The tick runs every 0.2 s (every 12th
// frame at 60 Hz), the movement every frame.
#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/scene/SceneAssets.h"
#include "game/GameSystems.h"
#include "game/GameTemplates.h"
#include "game/antagonist/RodBehaviour.h"
#include "game/antagonist/RodSceneController.h"
#include "game/player/PlayerController.h"

namespace {

struct Neighbourhood {
  engine::Engine e;
  velorin::RodBehaviour* rod = nullptr;
  engine::GameObject* player = nullptr;

  bool Load(benchmark::State& state) {
    engine::Log::SetConsole(false);
    engine::AudioOptions audio;
    audio.silent = true;
    velorin::GameSystems systems = velorin::InstallGameSystems(e, VELORIN_BENCH_ASSETS, audio);
    if (!systems.assets->LoadScene("scenes/Barrio.json") || !velorin::RodSceneController::instance) {
      state.SkipWithError("the neighbourhood does not load");
      return false;
    }
    for (int i = 0; i < 3; ++i) e.Step(1 / 60.f);  // the mesh is built, the zones register
    velorin::RodSceneController::instance->StartRodInNewScene();
    rod = velorin::RodBehaviour::instance;
    if (!rod) {
      state.SkipWithError("no Rod");
      return false;
    }
    // The shipped player far down the street, in front of him but out of reach.
    rod->Teleport({-10, 0.02f, 0});
    rod->transform()->SetEulerAngles({0, 90, 0});
    engine::Vec3 at{-2, 0.8f, 0};
    player = engine::Instantiate(velorin::kPlayerTemplate, nullptr, at, engine::Quat(1, 0, 0, 0));
    if (!player) {
      state.SkipWithError("no player");
      return false;
    }
    player->GetComponent<velorin::PlayerController>()->InitializeOnStartScene();
    return true;
  }
};

void BM_RodDecisionTick(benchmark::State& state) {
  Neighbourhood n;
  if (!n.Load(state)) return;
  n.e.Step(1 / 60.f);
  for (auto _ : state) {
    // A tick that sees the player without chasing him, so every tick does the same work.
    n.rod->state = velorin::RodState::IDLE;
    n.rod->IA();
  }
  state.SetLabel(n.rod->canSeePlayer ? "one decision tick, every 0.2 s, seeing the player"
                                      : "one decision tick, every 0.2 s");
}
BENCHMARK(BM_RodDecisionTick)->Unit(benchmark::kMicrosecond);

void BM_RodMovementFrame(benchmark::State& state) {
  Neighbourhood n;
  if (!n.Load(state)) return;
  n.player->SetActive(false);  // nobody to see: he patrols
  n.rod->StartRandomWay();
  for (int i = 0; i < 30; ++i) n.e.Step(1 / 60.f);  // the path is planned and he walks
  for (auto _ : state) {
    if (!n.rod->hasPath() || n.rod->reachedDestination()) {
      state.PauseTiming();
      n.rod->state = velorin::RodState::IDLE;
      n.rod->StartRandomWay();
      n.rod->canMove = true;
      n.e.Step(1 / 60.f);
      state.ResumeTiming();
    }
    n.rod->Update();
  }
  state.SetLabel("one frame of walking his path");
}
BENCHMARK(BM_RodMovementFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
