// Cost of one engine frame with many updating objects, running routines and
// pending delayed calls.
#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"

namespace {

struct Spinner : engine::Component {
  float angle = 0;
  void Update() override { angle += engine::Time::deltaTime(); }
};

struct Waiter : engine::Component {
  int laps = 0;
  // Never finishes: each lap suspends until the next frame, so the number of running routines
  // stays the same through the measurement.
  engine::Routine Loop() {
    while (true) {
      ++laps;
      co_await engine::NextFrame{};
    }
  }
};

void BM_FrameWithUpdatingObjects(benchmark::State& state) {
  engine::Log::SetConsole(false);
  engine::Engine e;
  for (int i = 0; i < state.range(0); ++i) e.CreateObject("o")->AddComponent<Spinner>();
  // One untimed frame first keeps any first-frame work out of the measured ones.
  e.Step(1 / 60.f);
  for (auto _ : state) e.Step(1 / 60.f);
  state.SetLabel("objects with an update callback");
}
BENCHMARK(BM_FrameWithUpdatingObjects)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_FrameWithRunningRoutines(benchmark::State& state) {
  engine::Log::SetConsole(false);
  engine::Engine e;
  auto* w = e.CreateObject("w")->AddComponent<Waiter>();
  // All the routines run on one component and share its laps, so the count under test is of
  // routines, not of objects.
  for (int i = 0; i < state.range(0); ++i) w->StartCoroutine(w->Loop());
  e.Step(1 / 60.f);
  for (auto _ : state) e.Step(1 / 60.f);
  state.SetLabel("routines waiting a frame");
}
BENCHMARK(BM_FrameWithRunningRoutines)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_FrameWithPendingDelayedCalls(benchmark::State& state) {
  engine::Log::SetConsole(false);
  engine::Engine e;
  auto* c = e.CreateObject("c")->AddComponent<Spinner>();
  int fired = 0;
  // Due after a million seconds or more, about 60 million steps of 1/60 s, so the calls stay
  // pending throughout. Whole-second offsets up to 9999 remain distinct in a float of this size.
  for (int i = 0; i < state.range(0); ++i) c->Invoke("Later", 1e6f + float(i), [&] { ++fired; });
  e.Step(1 / 60.f);
  for (auto _ : state) e.Step(1 / 60.f);
  state.SetLabel("delayed calls pending");
  benchmark::DoNotOptimize(fired);
}
BENCHMARK(BM_FrameWithPendingDelayedCalls)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
