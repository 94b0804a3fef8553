#pragma once
// The desktop window: SDL2 with an OpenGL 3.3 core context, resizable, with
// a fullscreen toggle. It turns SDL's events into the engine's input
// (keys, mouse, touch), follows the cursor lock and quits on close.

#include <memory>
#include <string>

#include "engine/render/Display.h"

struct SDL_Window;

namespace engine {

class Engine;
class Input;

class Window final : public Display {
 public:
  struct Options {
    std::string title = "Velorin";
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    bool vsync = false;  // the main loop paces itself
  };
  enum class Failure { None, NoDisplay, NoContext };

  // Null when there is no window; `failure` tells a missing display apart
  // from a display without OpenGL 3.3, `error` says what SDL reported.
  static std::unique_ptr<Window> Create(const Options& options, Failure* failure = nullptr,
                                        std::string* error = nullptr);
  ~Window() override;

  const char* kind() const override { return "window"; }
  bool MakeCurrent() override;
  int width() const override;
  int height() const override;
  unsigned framebuffer() const override { return 0; }
  unsigned readBuffer() const override;
  void Present() override;
  void SetFullscreen(bool on) override;
  bool fullscreen() const override;

  // Handles every pending SDL event: input goes to `input` (may be null),
  // closing the window asks the engine to quit.
  void PumpEvents(Engine& engine, Input* input);

 private:
  Window() = default;
  float PixelScale() const;

  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;  // SDL_GLContext
  bool cursorLocked_ = false;
};

}  // namespace engine
