#pragma once
// A framebuffer with a colour and a depth-stencil buffer of one size: the
// offscreen display's picture, the scene drawn at a lower resolution.
// Needs the owning context to be current.

namespace engine {

struct RenderTarget {
  unsigned fbo = 0, color = 0, depth = 0;  // colour: a texture; depth: a renderbuffer
  int width = 0, height = 0;

  // Makes or resizes the buffers; false when the framebuffer is incomplete.
  bool Resize(int w, int h);
  void Destroy();
};

}  // namespace engine
