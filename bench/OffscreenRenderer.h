#pragma once
// The benchmarks' renderer: input and an offscreen 1280x720 display at the
// given quality, or null (the case skipped) where OpenGL cannot start.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/render/OffscreenDisplay.h"
#include "engine/render/RenderSystem.h"

inline engine::RenderSystem* AttachOffscreenRenderer(engine::Engine& e, benchmark::State& state, int quality) {
  engine::Log::SetConsole(false);
  e.AddSystem(std::make_unique<engine::Input>(e));
  auto* render = e.AddSystem(std::make_unique<engine::RenderSystem>(e));
  std::string error;
  auto display = engine::OffscreenDisplay::Create(1280, 720, &error);
  if (!display || !render->AttachDisplay(std::move(display))) {
    state.SkipWithError(("no offscreen OpenGL: " + error).c_str());
    return nullptr;
  }
  render->SetQualityLevel(quality);
  return render;
}
