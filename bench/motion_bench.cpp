// Cost of one frame of motion: many tweens on transforms, and animators
// sampling a skeleton's clip while cross-fading.

#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/motion/Animator.h"
#include "engine/motion/Tween.h"

namespace {

// Only the whole engine step is timed. Objects and tweens are created before the loop, so their
// setup cost stays out of the figure.
void BM_TweensFrame(benchmark::State& state) {
  engine::Log::SetConsole(false);
  engine::Engine engine;
  engine::InstallMotion(engine);
  const int count = int(state.range(0));
  std::vector<engine::Transform*> boxes;
  for (int i = 0; i < count; ++i) boxes.push_back(engine.CreateObject("box")->transform());
  // The duration of 1e6 seconds keeps every tween running throughout: at 1/60 s a step, one would
  // need 60 million steps to finish. With a short duration the later iterations would time an
  // engine with no tweens left.
  for (int i = 0; i < count; ++i)
    engine::tween::Move(boxes[std::size_t(i)], engine::Vec3(float(i), 1, 0), 1e6f).SetEase(engine::Ease::InOutSine);
  for (auto _ : state) engine.Step(1.0f / 60.0f);
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_TweensFrame)->Arg(100)->Arg(1000);

// Each bone gets two curves under a path that grows by one name per level: three bones give b0,
// b0/b1 and b0/b1/b2. These paths have to match the chain of objects that BM_AnimatorsFrame
// builds.
engine::AnimationClip Walk(const std::string& name, int bones, float amplitude) {
  engine::AnimationClip clip;
  clip.name = name;
  clip.loop = true;
  std::string path;
  for (int b = 0; b < bones; ++b) {
    if (b) path += '/';
    path += 'b';
    path += std::to_string(b);
    // The first and last keys are both 0, so the looping clip wraps without a jump.
    engine::AnimationCurve swing({{0, 0, 0, 0}, {0.5f, amplitude, 0, 0}, {1, 0, 0, 0}});
    clip.curves.push_back({path, engine::ClipProperty::RotationX, swing});
    clip.curves.push_back({path, engine::ClipProperty::PositionY, swing});
  }
  clip.events.push_back({0.5f, "OnStep"});
  return clip;
}

void BM_AnimatorsFrame(benchmark::State& state) {
  engine::Log::SetConsole(false);
  engine::Log::SetLevel(engine::LogLevel::Error);
  engine::Engine engine;
  engine::InstallMotion(engine);
  constexpr int kBones = 20;
  const int count = int(state.range(0));
  std::vector<engine::Animator*> animators;
  for (int i = 0; i < count; ++i) {
    engine::GameObject* root = engine.CreateObject("rod");
    engine::Transform* parent = root->transform();
    // The parent moves down to the new object each time, making one chain 20 deep, not 20
    // siblings.
    for (int b = 0; b < kBones; ++b) parent = engine.CreateObject(engine::Str('b', b), parent)->transform();
    auto* a = root->AddComponent<engine::Animator>();
    // Both clips drive the same 20 bones, 40 curves each, so a cross-fade has two values to blend
    // for every curve.
    a->controller.states = {{"Walk", Walk("walk", kBones, 30)}, {"Run", Walk("run", kBones, 60)}};
    animators.push_back(a);
  }
  int frame = 0;
  // A 0.4 s fade lasts 24 steps of 1/60 s and a new one starts every 30, so about four frames in
  // five are blending.
  for (auto _ : state) {
    // Keep a cross-fade going most of the time: the expensive case.
    if (frame++ % 30 == 0)
      for (auto* a : animators) a->CrossFade(a->IsInState("Walk") ? "Run" : "Walk", 0.4f);
    engine.Step(1.0f / 60.0f);
  }
  // An item is one animator advanced by one frame, so the rates for 1 and 10 animators compare
  // directly.
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_AnimatorsFrame)->Arg(1)->Arg(10);

}  // namespace

BENCHMARK_MAIN();
