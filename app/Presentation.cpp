#include "app/Presentation.h"

#include <cstdio>

#include "engine/core/Log.h"
#include "engine/render/OffscreenDisplay.h"

namespace velorin::app {

namespace {
void ReportOffscreenFailure(const Options& options, const std::string& error) {
  std::fprintf(stderr, "velorin: cannot draw offscreen for %s: %s\n",
               !options.screenshot.empty() ? "--screenshot"
               : options.fpsReport         ? "--fps-report"
                                           : "a playtest's screenshot",
               error.empty() ? "the renderer did not start (see the log)" : error.c_str());
}
}  // namespace

bool OpenPresentation(const Options& options, engine::RenderSystem& render, Presentation& out, bool captures) {
  out = {};
  if (options.headless) {
    if (options.screenshot.empty() && !options.fpsReport && !captures) return true;  // nothing to draw
    std::string error;
    if (options.fpsReport) {
      // Every frame is drawn, the first at once: nothing to gain from a start on the side.
      auto display = engine::OffscreenDisplay::Create(options.width, options.height, &error);
      if (!display || !render.AttachDisplay(std::move(display))) {
        ReportOffscreenFailure(options, error);
        return false;
      }
    } else {
      // Only the screenshots' frames are drawn: the framebuffer and the
      // shaders get ready on a thread while the first frames run.
      auto display = engine::OffscreenDisplay::CreateContext(options.width, options.height, &error);
      if (!display) {
        ReportOffscreenFailure(options, error);
        return false;
      }
      engine::Log::Info("Render", display->Description());
      engine::OffscreenDisplay* offscreen = display.get();
      render.AttachDisplayLater(std::move(display),
                                [offscreen](std::string& why) { return offscreen->MakeTarget(&why); });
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

bool PresentationFailed(const Options& options, const engine::RenderSystem& render) {
  if (render.displayError().empty()) return false;
  ReportOffscreenFailure(options, render.displayError());
  return true;
}

}  // namespace velorin::app
