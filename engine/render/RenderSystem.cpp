/*
 * Drives the renderer through the engine's frame. BeginFrame decides whether the frame will be
 * drawn, Update handles the toggle keys, Render draws and serves due captures, and EndFrame warms
 * up a newly loaded scene and clears the debug lines. The state they share is display_, gl_ and
 * starting_: gl_ is set only once a renderer has started, so the drawing code tests it, while
 * starting_ holds a display still being prepared on another thread. Captures wait in captures_
 * until their game time comes, and can force a frame even when renderEveryFrame is off.
 */
#include "engine/render/RenderSystem.h"

#include <algorithm>
#include <cctype>

#include "engine/core/Engine.h"
#include "engine/core/PngFile.h"
#include "engine/input/Input.h"
#include "engine/render/FrameTimeOverlay.h"

namespace engine {

RenderSystem::RenderSystem(Engine& engine) : engine_(engine), levels_(DefaultQualityLevels()) {
  quality_ = int(levels_.size()) - 1;
  // Only sets a flag: the warm-up draw itself waits for EndFrame. The lambda captures this, so the
  // destructor has to remove it.
  sceneLoadedListener_ =
      engine_.scenes().sceneLoaded.AddListener([this](Scene, LoadSceneMode) { warmPending_ = true; });
}

RenderSystem::~RenderSystem() {
  engine_.scenes().sceneLoaded.RemoveListener(sceneLoadedListener_);
  starting_.reset();
  // Deleting GL objects acts on the current context, so it must be this display's.
  if (display_) display_->MakeCurrent();
  gl_.reset();  // GL objects go while their context still exists
  display_.reset();
}

RenderSystem* RenderSystem::Of(Engine& engine) {
  return engine.GetSystem<RenderSystem>();
}
RenderSystem* RenderSystem::Get() {
  return Engine::instance ? Of(*Engine::instance) : nullptr;
}

bool RenderSystem::AttachDisplay(std::unique_ptr<Display> display) {
  starting_.reset();
  gl_.reset();
  display_ = std::move(display);
  if (!display_) return false;
  if (!display_->MakeCurrent()) {
    Log::Error("Render", std::string("cannot make the ") + display_->kind() + " display's OpenGL context current");
    display_.reset();
    return false;
  }
  auto gl = std::make_unique<GLRenderer>(engine_, textures_);
  if (!gl->Init()) {
    Log::Error("Render", "the renderer could not start; nothing will be drawn");
    return false;
  }
  // Stored only after Init succeeds, so the other methods never see a renderer that is half
  // started.
  gl_ = std::move(gl);
  rendererName_ = GLRenderer::RendererName();
  engine_.screen().width = display_->width();
  engine_.screen().height = display_->height();
  return true;
}

void RenderSystem::AttachDisplayLater(std::unique_ptr<Display> display, RendererStart::Finish finish) {
  starting_.reset();
  gl_.reset();
  display_.reset();
  displayError_.clear();
  if (!display) return;
  // Must be read before Release, while the context is still current on this thread. The context
  // can be current on only one thread at a time, so it has to be released before the starting
  // thread can use it.
  rendererName_ = GLRenderer::RendererName();
  display->Release();
  starting_ = std::make_unique<RendererStart>(std::move(display), std::move(finish), engine_, textures_);
}

void RenderSystem::TakeStartedDisplay() {
  if (!starting_) return;
  RendererStart::Started started = starting_->Take();
  starting_.reset();
  // On failure gl_ and display_ stay null and starting_ is already gone, so drawing() turns false
  // and later captures fail instead of waiting.
  if (!started.gl) {
    displayError_ = started.error;
    Log::Error("Render", "the display did not start: " + started.error);
    return;
  }
  display_ = std::move(started.display);
  display_->MakeCurrent();
  gl_ = std::move(started.gl);
  engine_.screen().width = display_->width();
  engine_.screen().height = display_->height();
}

void RenderSystem::SetQualityLevel(int level) {
  // Needs at least one level. With the default three, 5 becomes 2 and -1 becomes 0.
  int clamped = std::clamp(level, 0, int(levels_.size()) - 1);
  if (clamped != level)
    Log::Warning("Render", Str("quality level ", level, " does not exist; using ", clamped, " (",
                               levels_[std::size_t(clamped)].name, ")"));
  quality_ = clamped;
}

int RenderSystem::RecommendedQualityLevel() const {
  if (!drawing()) return int(levels_.size()) - 1;
  return RecommendedQualityLevel(rendererName_, int(levels_.size()));
}

int RenderSystem::RecommendedQualityLevel(const std::string& rendererName, int levelCount) {
  // An empty list still gives level 0. With three levels, a name containing "llvmpipe" in any case
  // gives 0 and a name with none of the markers gives 2.
  const int top = std::max(0, levelCount - 1);
  std::string name = rendererName;
  std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  const bool software = name.find("llvmpipe") != std::string::npos || name.find("softpipe") != std::string::npos ||
                        name.find("swiftshader") != std::string::npos || name.find("swrast") != std::string::npos;
  // Measured on a 15-thread software rasteriser shared with other work:
  // only Low keeps every location within a 60 Hz frame at its slow frames.
  return software ? 0 : top;
}

void RenderSystem::CaptureScreenshot(const std::string& path, double atTime) {
  if (path.empty()) {
    Log::Warning("Render", "a screenshot needs a file name");
    return;
  }
  captures_.push_back({path, atTime});
}

std::shared_ptr<const Mesh> RenderSystem::Primitive(PrimitiveType type) {
  auto& slot = primitives_[int(type)];
  // Asking for None stores and returns null, since CreatePrimitive makes no mesh for it.
  if (!slot) slot = CreatePrimitive(type);
  return slot;
}

bool RenderSystem::CaptureDue() const {
  const double now = engine_.clock().time;
  // A negative time is due at once. The small tolerance lets a clock built from many steps reach
  // its mark despite rounding. TakeCaptures must use the same test, or a frame could be drawn for
  // a capture that is then not taken.
  return std::any_of(captures_.begin(), captures_.end(),
                     [&](const Capture& c) { return c.atTime < 0 || now + 1e-9 >= c.atTime; });
}

void RenderSystem::BeginFrame() {
  if (starting_ && (starting_->done() || CaptureDue())) TakeStartedDisplay();
  // Computed after a finished start was taken over, so a display that has just become ready counts
  // for this frame.
  engine_.screen().drawn = gl_ && (renderEveryFrame || CaptureDue());
  if (display_) {
    // Kept at 1 or more, so that code dividing by the screen size does not meet zero.
    engine_.screen().width = std::max(1, display_->width());
    engine_.screen().height = std::max(1, display_->height());
  }
}

void RenderSystem::Update() {
  Input* input = Input::Of(engine_);
  if (!input) return;
  // An empty key name turns its shortcut off. Alt+Return works whatever fullscreenKey holds.
  if (!overlayKey.empty() && input->GetKeyDown(overlayKey)) showFrameTimes = !showFrameTimes;
  if (!debugLinesKey.empty() && input->GetKeyDown(debugLinesKey)) lines_.enabled = !lines_.enabled;
  bool altReturn = (input->GetKey("left alt") || input->GetKey("right alt")) && input->GetKeyDown("return");
  if (display_ && ((!fullscreenKey.empty() && input->GetKeyDown(fullscreenKey)) || altReturn))
    display_->SetFullscreen(!display_->fullscreen());
}

void RenderSystem::Render() {
  // Checked again because game code may have asked for a capture since BeginFrame.
  if (starting_ && CaptureDue()) TakeStartedDisplay();
  if (!gl_) {
    // Nothing can be drawn: a capture that is due fails rather than waiting forever.
    TakeCaptures(false);
    return;
  }
  const bool captureDue = CaptureDue();
  if (!renderEveryFrame && !captureDue) return;

  std::vector<const DrawList2D*> lists = engine_.screen().submitted();
  // The sort is stable, so lists of equal order keep the order they were submitted in. The overlay
  // is added afterwards and so lands on top; it shows the previous frame's counters, as this frame
  // is not drawn yet.
  std::stable_sort(lists.begin(), lists.end(),
                   [](const DrawList2D* a, const DrawList2D* b) { return a->sortOrder < b->sortOrder; });
  if (showFrameTimes) {
    BuildFrameTimeOverlay(stats_, counters_, display_->width(), display_->height(), overlay_);
    lists.push_back(&overlay_);
  }
  RenderCounters counters;
  display_->MakeCurrent();
  gl_->countFragments = countFragments;
  gl_->DrawFrame(*display_, settings, quality(), lines_.lines().empty() ? nullptr : &lines_, lists, counters);
  counters_ = counters;
  stats_.AddCounts(counters.drawCalls, counters.triangles);
  ++framesDrawn_;
  // Read before Present, because a window's back buffer is undefined once it has been swapped.
  if (captureDue) TakeCaptures(true);
  display_->Present();
}

void RenderSystem::TakeCaptures(bool drewFrame) {
  const double now = engine_.clock().time;
  std::vector<Capture> due;
  // Due captures leave the queue before any listener runs, so a listener can request another
  // screenshot without disturbing the loop below.
  std::erase_if(captures_, [&](const Capture& c) {
    bool isDue = c.atTime < 0 || now + 1e-9 >= c.atTime;
    if (isDue) due.push_back(c);
    return isDue;
  });
  if (due.empty()) return;
  Image frame;
  // The pixels are read once and shared by all due captures. drewFrame is tested first because gl_
  // is null when nothing was drawn.
  bool haveFrame = drewFrame && gl_->ReadPixels(*display_, frame);
  for (const Capture& c : due) {
    bool ok = false;
    if (!haveFrame) {
      Log::Error("Render", "no screenshot " + c.path + ": nothing is being drawn (no display)");
    } else {
      std::string error;
      ok = WritePng(c.path, frame, &error);
      if (ok)
        Log::Info("Render", Str("screenshot ", c.path, " (", frame.width, "x", frame.height, ")"));
      else
        Log::Error("Render", "no screenshot: " + error);
    }
    screenshotTaken.Invoke(c.path, ok);
  }
}

bool RenderSystem::ReadLastFrame(Image& out) {
  if (!gl_ || framesDrawn_ == 0) return false;
  display_->MakeCurrent();
  return gl_->ReadPixels(*display_, out);
}

void RenderSystem::EndFrame() {
  // A capture that is queued but not yet due is enough here, since a frame will be drawn for it
  // later. Runs that draw nothing skip the warm-up.
  if (warmPending_ && starting_ && (renderEveryFrame || !captures_.empty())) TakeStartedDisplay();
  if (warmPending_ && gl_ && (renderEveryFrame || !captures_.empty())) {
    // The new scene drawn once, unseen: its shader variants compile and its
    // meshes upload now, within the load, not in the frames after it.
    display_->MakeCurrent();
    variantsPrepared_ = gl_->PrepareVariants(settings, quality());
    // Separate counters keep the unseen draw out of the statistics, and without Present it never
    // reaches the screen.
    RenderCounters unseen;
    gl_->DrawFrame(*display_, settings, quality(), nullptr, {}, unseen);
    GLRenderer::Finish();
    Log::Debug("Render", Str("scene ready to draw: ", variantsPrepared_, " shader variants"));
  }
  warmPending_ = false;
  // Cleared whether or not the frame was drawn, so undrawn frames do not pile up lines.
  lines_.Clear();
  if (gl_) gl_->resources().Collect();
}

}  // namespace engine
