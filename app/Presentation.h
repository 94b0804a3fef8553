#pragma once
// Where the run's frames go: the desktop window, or an offscreen target
// when a headless run takes screenshots or reports frame times. Headless
// runs without either draw nothing.

#include "app/CommandLine.h"
#include "engine/core/Engine.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Window.h"

namespace velorin::app {

struct Presentation {
  engine::Window* window = nullptr;  // owned by the render system
  bool draws = false;
};

// Opens the window or the offscreen target the options ask for and gives
// it to the renderer; `captures`: a headless run takes screenshots of its
// own (a playtest) and needs the offscreen target too. When that fails,
// prints one line saying why (without a display: suggesting --headless) and
// returns false.
bool OpenPresentation(const Options& options, engine::RenderSystem& render, Presentation& out, bool captures = false);
// The offscreen target, started on the side, failed after all: prints the
// same line OpenPresentation would have and returns true.
bool PresentationFailed(const Options& options, const engine::RenderSystem& render);

}  // namespace velorin::app
