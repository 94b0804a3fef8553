// Cost of drawing a frame offscreen at 1280x720 on whatever OpenGL the
// machine has (Mesa's software rasteriser here), at each quality level:
// the greybox yard (a location-sized street, some 700 shapes, shadows,
// lamps, particles); the neighbourhood's furnished start room with Rod
// walking in it, skinned; and a frame that only clears, the floor under
// both. Each frame includes the wait for the finished picture.
#include <benchmark/benchmark.h>

#include "app/GreyboxYard.h"
#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/motion/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/OffscreenDisplay.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SkinnedMesh.h"
#include "engine/scene/SceneAssets.h"
#include "game/GameSystems.h"
#include "game/GameTemplates.h"
#include "game/antagonist/RodBehaviour.h"

namespace {

engine::RenderSystem* Offscreen(engine::Engine& e, benchmark::State& state) {
  engine::Log::SetConsole(false);
  e.AddSystem(std::make_unique<engine::Input>(e));
  auto* render = e.AddSystem(std::make_unique<engine::RenderSystem>(e));
  std::string error;
  auto display = engine::OffscreenDisplay::Create(1280, 720, &error);
  if (!display || !render->AttachDisplay(std::move(display))) {
    state.SkipWithError(("no offscreen OpenGL: " + error).c_str());
    return nullptr;
  }
  render->SetQualityLevel(int(state.range(0)));
  return render;
}

void Report(benchmark::State& state, engine::RenderSystem& render) {
  const engine::RenderCounters& c = render.lastFrame();
  state.counters["draws"] = c.drawCalls;
  state.counters["objects"] = c.instances;
  state.SetLabel(render.quality().name);
}

void BM_ClearOnlyFrame(benchmark::State& state) {
  engine::Engine e;
  engine::RenderSystem* render = Offscreen(e, state);
  if (!render) return;
  auto* cam = e.CreateObject("camera")->AddComponent<engine::Camera>();
  cam->clearFlags = engine::CameraClear::SolidColor;
  for (int i = 0; i < 10; ++i) e.Step(1 / 60.f);
  for (auto _ : state) e.Step(1 / 60.f);
  Report(state, *render);
}
BENCHMARK(BM_ClearOnlyFrame)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_StartRoomWithRodFrame(benchmark::State& state) {
  engine::Engine e;
  engine::RenderSystem* render = Offscreen(e, state);
  if (!render) return;
  engine::AudioOptions audio;
  audio.silent = true;
  velorin::GameSystems systems = velorin::InstallGameSystems(e, VELORIN_BENCH_ASSETS, audio);
  render->textures().assetsDir = VELORIN_BENCH_ASSETS;
  if (!systems.assets->LoadScene("scenes/Barrio.json")) {
    state.SkipWithError("the neighbourhood does not load");
    return;
  }
  // The player's view from the start point, towards the window, with Rod
  // walking between the bed and the desk.
  engine::GameObject* eye = e.CreateObject("bench camera");
  eye->transform()->SetPosition({-10, 4.6f, 13.5f});
  eye->transform()->LookAt({-10, 3.6f, 8.5f});
  auto* cam = eye->AddComponent<engine::Camera>();
  cam->depth = 100;
  engine::GameObject* rod =
      engine::Instantiate(velorin::kRodTemplate, nullptr, {-10.4f, 3.0f, 10.6f}, engine::math::Euler(0, 160, 0));
  if (!rod || e.FindObjectsOfType<engine::SkinnedMesh>().empty()) {
    state.SkipWithError("Rod's template made no skinned mesh");
    return;
  }
  // He wakes parked; here he only walks on the spot, his mind off.
  rod->SetActive(true);
  if (auto* mind = rod->GetComponent<velorin::RodBehaviour>()) mind->SetEnabled(false);
  rod->GetComponent<engine::Animator>()->Play("walk_slow");
  for (int i = 0; i < 10; ++i) e.Step(1 / 60.f);
  for (auto _ : state) e.Step(1 / 60.f);
  Report(state, *render);
}
BENCHMARK(BM_StartRoomWithRodFrame)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_GreyboxYardFrame(benchmark::State& state) {
  engine::Engine e;
  engine::RenderSystem* render = Offscreen(e, state);
  if (!render) return;
  velorin::app::BuildGreyboxYard(e);
  for (int i = 0; i < 10; ++i) e.Step(1 / 60.f);  // uploads and shader variants
  for (auto _ : state) e.Step(1 / 60.f);
  Report(state, *render);
}
BENCHMARK(BM_GreyboxYardFrame)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
BENCHMARK_MAIN();
