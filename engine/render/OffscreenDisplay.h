#pragma once
// Rendering without a display: an OpenGL 3.3 core context on EGL's
// surfaceless platform (Mesa), drawing into a framebuffer object. Used by
// headless runs that take screenshots, and by tests.

#include <memory>
#include <string>

#include "engine/render/Display.h"
#include "engine/render/RenderTarget.h"

namespace engine {

class OffscreenDisplay final : public Display {
 public:
  // Null (and the reason in `error`) when no EGL context can be made.
  static std::unique_ptr<OffscreenDisplay> Create(int width, int height, std::string* error = nullptr);
  // Create in two steps, for a start on another thread: the context alone
  // (current on the calling thread), then the picture's framebuffer.
  static std::unique_ptr<OffscreenDisplay> CreateContext(int width, int height, std::string* error = nullptr);
  bool MakeTarget(std::string* error = nullptr);
  // "offscreen WxH on <renderer>, OpenGL <version>"; the context must be current.
  std::string Description() const;
  ~OffscreenDisplay() override;

  const char* kind() const override { return "offscreen"; }
  bool MakeCurrent() override;
  void Release() override;
  int width() const override { return width_; }
  int height() const override { return height_; }
  unsigned framebuffer() const override { return target_.fbo; }
  unsigned readBuffer() const override;
  // Waits until the picture is finished, as showing a window's would.
  void Present() override;
  // A new size for the next frame (the old picture is lost).
  bool Resize(int width, int height);

 private:
  OffscreenDisplay() = default;

  void* display_ = nullptr;  // EGLDisplay
  void* context_ = nullptr;  // EGLContext
  int width_ = 0, height_ = 0;
  RenderTarget target_;
};

}  // namespace engine
