#pragma once
// The window made by SDL2 with an OpenGL 3.3 core context. Built into the
// window module only, so that SDL is loaded when a window opens.

#include "engine/render/Window.h"

struct SDL_Window;

namespace engine {

class SdlWindow final : public Window {
 public:
  static std::unique_ptr<Window> Create(const Options& options, Failure* failure, std::string* error);
  ~SdlWindow() override;

  bool MakeCurrent() override;
  int width() const override;
  int height() const override;
  unsigned framebuffer() const override { return 0; }
  unsigned readBuffer() const override;
  void Present() override;
  void SetFullscreen(bool on) override;
  bool fullscreen() const override;
  void PumpEvents(Engine& engine, Input* input) override;

 private:
  SdlWindow() = default;
  float PixelScale() const;

  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;  // SDL_GLContext
  bool cursorLocked_ = false;
};

}  // namespace engine
