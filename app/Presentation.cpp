#include "app/Presentation.h"

#include <cstdio>

#include "engine/render/OffscreenDisplay.h"

namespace velorin::app {

bool OpenPresentation(const Options& options, engine::RenderSystem& render, Presentation& out, bool captures) {
  out = {};
  if (options.headless) {
    if (options.screenshot.empty() && !options.fpsReport && !captures) return true;  // nothing to draw
    std::string error;
    auto display = engine::OffscreenDisplay::Create(options.width, options.height, &error);
    if (!display || !render.AttachDisplay(std::move(display))) {
      std::fprintf(stderr, "velorin: cannot draw offscreen for %s: %s\n",
                   !options.screenshot.empty() ? "--screenshot"
                   : options.fpsReport         ? "--fps-report"
                                               : "a playtest's screenshot",
                   error.empty() ? "the renderer did not start (see the log)" : error.c_str());
      return false;
    }
    // A screenshot alone needs only its own frame; a frame-time report needs every one.
    render.renderEveryFrame = options.fpsReport;
    out.draws = true;
    return true;
  }
  engine::Window::Options wo;
  wo.width = options.width;
  wo.height = options.height;
  engine::Window::Failure failure = engine::Window::Failure::None;
  std::string error;
  auto window = engine::Window::Create(wo, &failure, &error);
  if (!window) {
    if (failure == engine::Window::Failure::NoDisplay)
      std::fprintf(stderr, "velorin: no display to open a window on (%s); run with --headless to play without one\n",
                   error.c_str());
    else
      std::fprintf(stderr, "velorin: cannot open the window: %s\n", error.c_str());
    return false;
  }
  out.window = window.get();
  if (!render.AttachDisplay(std::move(window))) {
    std::fprintf(stderr, "velorin: the renderer did not start on this display (see the log)\n");
    out.window = nullptr;
    return false;
  }
  out.draws = true;
  return true;
}

}  // namespace velorin::app
