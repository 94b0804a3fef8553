// Cost of drawing a frame offscreen at 1280x720 on whatever OpenGL the
// machine has (Mesa's software rasteriser here), at each quality level:
// every location with its real models, Rod skinned and walking in view, a
// dust emitter beside him and the HUD over it; the neighbourhood's
// furnished start room; the greybox yard (a location-sized street of some
// 700 shapes); a frame that only draws the sky; and a frame that only
// clears, the floor under all of them. Each frame includes the wait for
// the finished picture. The views: the start room, the street in front of
// Rod's start, the shed, the cafeteria, the warehouse and the park from
// where the player starts, and the road seen from its pavement. Run the cases interleaved and compare medians:
//   render_bench --benchmark_repetitions=5 --benchmark_enable_random_interleaving=true
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "OffscreenRenderer.h"
#include "app/GreyboxYard.h"
#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/motion/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/OffscreenDisplay.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SkinnedMesh.h"
#include "engine/scene/SceneAssets.h"
#include "game/GameSystems.h"
#include "game/GameTemplates.h"
#include "game/antagonist/RodBehaviour.h"

namespace {

engine::RenderSystem* Offscreen(engine::Engine& e, benchmark::State& state) {
  return AttachOffscreenRenderer(e, state, int(state.range(0)));
}

// VELORIN_BENCH_SHOTS=DIR: each case also leaves a picture of its view there.
void Picture(benchmark::State& state, engine::Engine& e, engine::RenderSystem& render, const std::string& view) {
  const char* dir = std::getenv("VELORIN_BENCH_SHOTS");
  if (!dir || !*dir) return;
  render.CaptureScreenshot(std::string(dir) + "/" + view + "_q" + std::to_string(state.range(0)) + ".png");
  e.Step(1 / 60.f);
}

void Measure(benchmark::State& state, engine::Engine& e, engine::RenderSystem& render, const std::string& view) {
  for (int i = 0; i < 10; ++i) e.Step(1 / 60.f);  // uploads, a settled shadow layer
  std::vector<double> ms;
  // The CPU time of every thread, llvmpipe's rasterisers included: on a
  // loaded machine it moves far less than the wall time does.
  const auto processMs = [] {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) * 1e-6;
  };
  const double cpuStart = processMs();
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    e.Step(1 / 60.f);
    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  }
  state.counters["all_cpu_ms"] = ms.empty() ? 0 : (processMs() - cpuStart) / double(ms.size());
  // The slow frames a median hides.
  std::sort(ms.begin(), ms.end());
  state.counters["p99_ms"] = ms.empty() ? 0 : ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
  const engine::RenderCounters& c = render.lastFrame();
  state.counters["draws"] = c.drawCalls;
  state.counters["triangles"] = c.triangles;
  state.counters["objects"] = c.instances;
  state.counters["shadowCasters"] = c.shadowCasters;
  state.counters["shadowRedraws"] = c.shadowRedraws;
  state.counters["occluded"] = c.occluded;
  // Counted after the timed frames, so that the count costs them nothing.
  render.countFragments = true;
  for (int i = 0; i < 2; ++i) e.Step(1 / 60.f);
  state.counters["fragments"] = double(render.lastFrame().fragments);
  state.SetLabel(render.quality().name);
  Picture(state, e, render, view);
}

void BM_ClearOnlyFrame(benchmark::State& state) {
  engine::Engine e;
  engine::RenderSystem* render = Offscreen(e, state);
  if (!render) return;
  auto* cam = e.CreateObject("camera")->AddComponent<engine::Camera>();
  cam->clearFlags = engine::CameraClear::SolidColor;
  Measure(state, e, *render, "clear");
}
BENCHMARK(BM_ClearOnlyFrame)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SkyOnlyFrame(benchmark::State& state) {
  engine::Engine e;
  engine::RenderSystem* render = Offscreen(e, state);
  if (!render) return;
  e.CreateObject("camera")->AddComponent<engine::Camera>()->clearFlags = engine::CameraClear::Skybox;
  Measure(state, e, *render, "sky");
}
BENCHMARK(BM_SkyOnlyFrame)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->UseRealTime();

// A location loaded from its file with the game's systems, seen from `eye`
// (or, when it is zero, from a few metres in front of where Rod starts, or
// with `fromPlayer` from where the player starts, towards Rod's start, with
// Rod a few steps ahead), with Rod walking there.
struct View {
  const char* scene;
  engine::Vec3 eye, lookAt, rodAt;
  bool fromPlayer = false;
};

void DrawLocation(benchmark::State& state, const View& view, const std::string& name) {
  engine::Engine e;
  engine::RenderSystem* render = Offscreen(e, state);
  if (!render) return;
  engine::AudioOptions audio;
  audio.silent = true;
  velorin::GameSystems systems = velorin::InstallGameSystems(e, VELORIN_BENCH_ASSETS, audio);
  render->textures().assetsDir = VELORIN_BENCH_ASSETS;
  if (!systems.assets->LoadScene(view.scene)) {
    state.SkipWithError((std::string(view.scene) + " does not load").c_str());
    return;
  }
  engine::Vec3 rodAt = view.rodAt, eye = view.eye, lookAt = view.lookAt;
  if (view.fromPlayer) {
    engine::GameObject* start = engine::GameObject::Find("RodStart_1");
    engine::GameObject* player = engine::GameObject::Find("PlayerStart");
    const engine::Vec3 feet = player ? player->transform()->position() : engine::Vec3(0);
    engine::Vec3 toward = (start ? start->transform()->position() : engine::Vec3(0, 0, 10)) - feet;
    toward.y = 0;
    toward = glm::length(toward) > 0.1f ? glm::normalize(toward) : engine::Vec3(0, 0, 1);
    eye = feet + engine::Vec3(0, 0.9f, 0);
    rodAt = feet + toward * 3.5f - engine::Vec3(0, feet.y, 0);
    lookAt = rodAt + engine::Vec3(0, 1.0f, 0);
  } else if (eye == engine::Vec3(0)) {
    engine::GameObject* start = engine::GameObject::Find("RodStart_1");
    rodAt = start ? start->transform()->position() : engine::Vec3(0);
    engine::GameObject* player = engine::GameObject::Find("PlayerStart");
    engine::Vec3 toward = player ? player->transform()->position() - rodAt : engine::Vec3(-1, 0, -1);
    toward.y = 0;
    toward = glm::length(toward) > 0.1f ? glm::normalize(toward) : engine::Vec3(0, 0, -1);
    eye = rodAt + toward * 7.0f + engine::Vec3(0, 1.6f, 0);
    lookAt = rodAt + engine::Vec3(0, 1.0f, 0);
  }
  engine::GameObject* eyeObject = e.CreateObject("bench camera");
  eyeObject->transform()->SetPosition(eye);
  eyeObject->transform()->LookAt(lookAt);
  eyeObject->AddComponent<engine::Camera>()->depth = 100;
  engine::GameObject* rod = engine::Instantiate(velorin::kRodTemplate, nullptr, rodAt, engine::math::Euler(0, 160, 0));
  // He wakes parked; here he only walks on the spot, his mind off.
  if (rod) {
    rod->SetActive(true);
    if (auto* mind = rod->GetComponent<velorin::RodBehaviour>()) mind->SetEnabled(false);
  }
  if (!rod || e.FindObjectsOfType<engine::SkinnedMesh>().empty()) {
    state.SkipWithError("Rod's template made no skinned mesh");
    return;
  }
  for (engine::Animator* a : e.FindObjectsOfType<engine::Animator>()) a->Play("walk_slow");
  engine::GameObject* dust = e.CreateObject("dust");
  dust->transform()->SetPosition(rodAt + engine::Vec3(0.8f, 0.1f, 0));
  dust->transform()->LookAt(rodAt + engine::Vec3(0.8f, 2, 0));
  dust->AddComponent<engine::ParticleEmitter>()->rate = 40;
  engine::Instantiate(velorin::kGameUITemplate);
  Measure(state, e, *render, name);
}

void BM_LocationFrame(benchmark::State& state) {
  static const View kViews[] = {
      // The player's view from the start point, towards the window, with Rod
      // walking between the bed and the desk.
      {"scenes/Barrio.json", {-10, 4.6f, 13.5f}, {-10, 3.6f, 8.5f}, {-10.4f, 3.0f, 10.6f}},
      {"scenes/Barrio.json", {}, {}, {}},  // the street
      {"scenes/Caseta.json", {}, {}, {}, true},
      {"scenes/Cafeteria.json", {}, {}, {}, true},
      {"scenes/Almacen.json", {}, {}, {}, true},
      {"scenes/Parque.json", {}, {}, {}, true},
      // The player's eye on the north pavement at the west end, looking down
      // the dressed road with its lamps, cars and houses, Rod on the road ahead.
      {"scenes/Barrio.json", {-27, 1.76f, 5.2f}, {6, 1.0f, 0.5f}, {-19, 0.0f, 2.0f}},
  };
  static const char* const kNames[] = {"start room", "street", "shed", "cafeteria", "warehouse", "park", "road"};
  std::string name = kNames[state.range(1)];
  std::replace(name.begin(), name.end(), ' ', '_');
  DrawLocation(state, kViews[state.range(1)], name);
  state.SetLabel(std::string(kNames[state.range(1)]) + " " +
                 (state.range(0) == 0   ? "Low"
                  : state.range(0) == 1 ? "Medium"
                                        : "High"));
}
BENCHMARK(BM_LocationFrame)
    ->ArgsProduct({{0, 1, 2}, {0, 1, 2, 3, 4, 5, 6}})
    ->ArgNames({"quality", "view"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_GreyboxYardFrame(benchmark::State& state) {
  engine::Engine e;
  engine::RenderSystem* render = Offscreen(e, state);
  if (!render) return;
  velorin::app::BuildGreyboxYard(e);
  Measure(state, e, *render, "yard");
}
BENCHMARK(BM_GreyboxYardFrame)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
BENCHMARK_MAIN();
