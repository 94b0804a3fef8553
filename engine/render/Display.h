#pragma once
// Where the frames go: a window on the desktop or an offscreen image. A
// display owns an OpenGL context; the renderer draws the final picture into
// its framebuffer and then presents it.

namespace engine {

class Display {
 public:
  virtual ~Display() = default;
  virtual const char* kind() const = 0;
  virtual bool MakeCurrent() = 0;
  // Leaves the context current on no thread, so that another thread may take it.
  virtual void Release() {}
  // The drawable size in pixels.
  virtual int width() const = 0;
  virtual int height() const = 0;
  // The OpenGL framebuffer the final picture is drawn into.
  virtual unsigned framebuffer() const = 0;
  // The colour buffer to read a capture from (GL_BACK or a colour attachment).
  virtual unsigned readBuffer() const = 0;
  virtual void Present() {}
  virtual void SetFullscreen(bool /*on*/) {}
  virtual bool fullscreen() const { return false; }
};

}  // namespace engine
