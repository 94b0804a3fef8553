// Cost of drawing a frame of the greybox yard (a location-sized street,
// some 700 shapes, shadows, lamps, particles) offscreen at 1280x720 on
// whatever OpenGL the machine has (Mesa's software rasteriser here), at
// each quality level. Each frame includes the wait for the finished picture.
#include <benchmark/benchmark.h>

#include "app/GreyboxYard.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/render/OffscreenDisplay.h"
#include "engine/render/RenderSystem.h"

namespace {

void BM_GreyboxYardFrame(benchmark::State& state) {
  engine::Log::SetConsole(false);
  engine::Engine e;
  e.AddSystem(std::make_unique<engine::Input>(e));
  auto* render = e.AddSystem(std::make_unique<engine::RenderSystem>(e));
  std::string error;
  auto display = engine::OffscreenDisplay::Create(1280, 720, &error);
  if (!display || !render->AttachDisplay(std::move(display))) {
    state.SkipWithError(("no offscreen OpenGL: " + error).c_str());
    return;
  }
  render->SetQualityLevel(int(state.range(0)));
  velorin::app::BuildGreyboxYard(e);
  for (int i = 0; i < 10; ++i) e.Step(1 / 60.f);  // uploads and shader variants
  for (auto _ : state) e.Step(1 / 60.f);
  const engine::RenderCounters& c = render->lastFrame();
  state.counters["draws"] = c.drawCalls;
  state.counters["objects"] = c.instances;
  state.SetLabel(render->quality().name);
}
BENCHMARK(BM_GreyboxYardFrame)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
BENCHMARK_MAIN();
