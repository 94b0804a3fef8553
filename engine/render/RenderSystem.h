#pragma once
// The renderer as an engine system. It holds the render settings, the
// quality level, the debug lines, the frame-time overlay and screen
// captures, and draws each frame into its display after LateUpdate: the 3D
// view of every enabled camera (lowest depth first), then the 2D lists the
// UI submitted to Engine::screen() (ascending sort order), then the overlay.
//
// Without a display (headless runs, game logic tests) the settings still
// work and nothing is drawn. With a display, `renderEveryFrame` off draws
// only the frames a capture waits for (headless screenshots).
//
// Keys: F3 shows the frame-time overlay, F4 the debug lines, F11 (or
// Alt+Return) toggles fullscreen.

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/Image.h"
#include "engine/core/Signal.h"
#include "engine/render/DebugLines.h"
#include "engine/render/Display.h"
#include "engine/render/FrameStats.h"
#include "engine/render/GLRenderer.h"
#include "engine/render/Mesh.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RendererStart.h"
#include "engine/render/TextureLibrary.h"

namespace engine {

class Engine;

class RenderSystem final : public EngineSystem {
 public:
  explicit RenderSystem(Engine& engine);
  ~RenderSystem() override;

  // The running engine's renderer, or null.
  static RenderSystem* Get();
  static RenderSystem* Of(Engine& engine);

  const char* systemName() const override { return "Render"; }

  RenderSettings settings;
  bool renderEveryFrame = true;
  bool showFrameTimes = false;
  // Counts the pixels each frame shades (lastFrame().fragments, a frame late).
  bool countFragments = false;
  std::string overlayKey = "f3";
  std::string debugLinesKey = "f4";
  std::string fullscreenKey = "f11";

  // Takes the display and makes its context current; false (logged) when
  // the GL side cannot start, and the renderer then stays without one.
  bool AttachDisplay(std::unique_ptr<Display> display);
  // Like AttachDisplay, but `finish` (the display's own buffers) and the
  // renderer's start run on a thread of their own while the run goes on.
  // The display's context is current on the calling thread when given. It
  // is taken back once ready, or at the first frame that must be drawn,
  // which waits for it. A display that cannot start then leaves the renderer
  // without one and says why in displayError().
  void AttachDisplayLater(std::unique_ptr<Display> display, RendererStart::Finish finish);
  const std::string& displayError() const { return displayError_; }
  // Null while a display given to AttachDisplayLater is starting.
  Display* display() const { return display_.get(); }
  // A display is attached or starting.
  bool drawing() const { return gl_ != nullptr || starting_ != nullptr; }

  // Quality levels: 0 (low) to qualityLevelCount() - 1; a change shows from
  // the next frame drawn. Out-of-range levels are clamped with a warning.
  int qualityLevel() const { return quality_; }
  void SetQualityLevel(int level);
  int qualityLevelCount() const { return int(levels_.size()); }
  // The level this machine should start at: Low when the OpenGL renderer
  // reports that it rasterises in software, else the top level (also
  // without a display, whose runs draw nothing).
  int RecommendedQualityLevel() const;
  static int RecommendedQualityLevel(const std::string& rendererName, int levelCount);
  const QualityLevel& quality() const { return levels_[std::size_t(quality_)]; }
  QualityLevel& qualityLevelAt(int level) { return levels_.at(std::size_t(level)); }

  // Writes the first frame drawn at or after game time `atTime` (at once:
  // the next frame) to a PNG file. screenshotTaken reports (path, success).
  void CaptureScreenshot(const std::string& path, double atTime = -1);
  bool capturePending() const { return !captures_.empty(); }
  Signal<const std::string&, bool> screenshotTaken;
  // The last drawn frame's pixels from an offscreen display (row 0 at the top).
  bool ReadLastFrame(Image& out);

  // Textures named by materials are read from textures().assetsDir.
  TextureLibrary& textures() { return textures_; }
  DebugLines& debugLines() { return lines_; }
  FrameStats& frameStats() { return stats_; }
  const RenderCounters& lastFrame() const { return counters_; }
  // Lit shader variants compiled when the last scene loaded.
  int variantsPrepared() const { return variantsPrepared_; }
  int framesDrawn() const { return framesDrawn_; }
  // Meshes with a copy on the GPU now (0 without a display).
  std::size_t gpuMeshCount() const { return gl_ ? gl_->resources().meshCount() : 0; }

  // The shared mesh of a primitive shape, made once per renderer.
  std::shared_ptr<const Mesh> Primitive(PrimitiveType type);

  void BeginFrame() override;
  void Update() override;
  void Render() override;
  void EndFrame() override;

 private:
  struct Capture {
    std::string path;
    double atTime;
  };
  void TakeCaptures(bool drewFrame);
  // Waits for the display given to AttachDisplayLater and takes it.
  void TakeStartedDisplay();
  bool CaptureDue() const;

  Engine& engine_;
  TextureLibrary textures_;
  std::unique_ptr<Display> display_;
  std::unique_ptr<GLRenderer> gl_;
  std::unique_ptr<RendererStart> starting_;
  std::string displayError_;
  // GL_RENDERER of the attached display, read while its context was current here.
  std::string rendererName_;
  std::vector<QualityLevel> levels_;
  int quality_;
  std::vector<Capture> captures_;
  DebugLines lines_;
  FrameStats stats_;
  DrawList2D overlay_;
  RenderCounters counters_;
  int framesDrawn_ = 0;
  // A scene loaded this frame: its shaders are compiled before its first frame.
  bool warmPending_ = false;
  int variantsPrepared_ = 0;
  int sceneLoadedListener_ = 0;
  std::unordered_map<int, std::shared_ptr<const Mesh>> primitives_;
};

}  // namespace engine
