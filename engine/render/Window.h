#pragma once
// The desktop window: an OpenGL 3.3 core context, resizable, with a
// fullscreen toggle, that turns the desktop's events into the engine's input
// (keys, mouse, touch, pads), follows the cursor lock and quits on close.
//
// It is made by SDL2, which with its own libraries is a quarter of what the
// program loads at start, so the SDL side lives in a module of its own
// (libvelorin_window.so, beside the executable) opened only when a window
// is asked for: headless runs never map it.

#include <memory>
#include <string>

#include "engine/render/Display.h"

namespace engine {

class Engine;
class Input;

class Window : public Display {
 public:
  struct Options {
    std::string title = "Velorin";
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    bool vsync = false;  // the main loop paces itself
  };
  // NoLibrary: the window module could not be loaded (`error` says which file and why).
  enum class Failure { None, NoDisplay, NoContext, NoLibrary };

  // Null when there is no window; `failure` tells a missing display apart
  // from a display without OpenGL 3.3, `error` says what was reported.
  static std::unique_ptr<Window> Create(const Options& options, Failure* failure = nullptr,
                                        std::string* error = nullptr);
  // Where Create looks for the module: beside the running executable.
  static std::string ModulePath();

  const char* kind() const override { return "window"; }

  // Handles every pending desktop event: input goes to `input` (may be null),
  // closing the window asks the engine to quit.
  virtual void PumpEvents(Engine& engine, Input* input) = 0;
};

// The module's one entry point, looked up by name.
using WindowModuleCreate = Window* (*)(const Window::Options& options, Window::Failure* failure, std::string* error);
inline constexpr const char* kWindowModuleCreate = "velorin_window_create";
inline constexpr const char* kWindowModuleFile = "libvelorin_window.so";

}  // namespace engine
