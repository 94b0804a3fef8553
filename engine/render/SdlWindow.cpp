/*
 * Opens a desktop window with an OpenGL context through SDL, reports why when it cannot, and turns
 * SDL's event queue into engine calls. Create runs in a fixed order: hints, display check, video
 * start, GL attributes, window, context. Each step needs the one before it, and a failure at any
 * of them returns null with a reason. Afterwards PumpEvents feeds input, pausing and quitting to
 * the engine, while Present shows what was drawn. The exported function at the end hands the
 * finished window out of the module as a raw pointer.
 */
#include "engine/render/SdlWindow.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <cstdlib>
#include <type_traits>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/SdlInput.h"

namespace engine {

std::unique_ptr<Window> SdlWindow::Create(const Options& options, Failure* failure, std::string* error) {
  // Fills whichever outputs the caller passed and yields the null window, so every failing step
  // can return it directly.
  auto fail = [&](Failure f, const std::string& why) -> std::unique_ptr<Window> {
    if (failure) *failure = f;
    if (error) *error = why;
    return nullptr;
  };
  if (failure) *failure = Failure::None;
  // Touches arrive as touches; mouse events made up from them would count twice.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  // Without a desktop SDL falls back to drivers that show nothing (and the
  // Wayland library complains on stderr while SDL tries it), so a missing
  // display is told apart first. SDL_VIDEODRIVER still picks any driver.
  const bool forced = std::getenv("SDL_VIDEODRIVER") != nullptr;
  // A variable that is set but empty counts as unset, so DISPLAY="" does not pass for a desktop.
  auto unset = [](const char* name) {
    const char* v = std::getenv(name);
    return !v || !*v;
  };
  if (!forced && unset("DISPLAY") && unset("WAYLAND_DISPLAY"))
    return fail(Failure::NoDisplay, "neither DISPLAY nor WAYLAND_DISPLAY is set");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return fail(Failure::NoDisplay, SDL_GetError());
  const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  // Video did start here, but on a driver that shows nothing, so it is shut down again before
  // failing. A driver forced by the environment is kept.
  if (!forced && (driver == "offscreen" || driver == "dummy")) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return fail(Failure::NoDisplay, "no X11 or Wayland display could be opened");
  }

  // Pads are optional: without the subsystem the game simply sees none.
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
    Log::Warning("Input", std::string("no gamepad support: ") + SDL_GetError());

  std::unique_ptr<SdlWindow> w(new SdlWindow());
  // SDL reads these attributes while creating the window and the context, so they must be set
  // before both.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  w->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                                options.height, flags);
  // The failure text is copied before w goes out of scope; its destructor then frees whatever was
  // already made, which is why it tests both members.
  if (!w->window_) return fail(Failure::NoDisplay, SDL_GetError());
  w->context_ = SDL_GL_CreateContext(w->window_);
  if (!w->context_) return fail(Failure::NoContext, std::string("no OpenGL 3.3 core context: ") + SDL_GetError());
  // Creating the context made it current on this thread, which the swap interval and the
  // glGetString calls below rely on. It is still current when Create returns.
  SDL_GL_SetSwapInterval(options.vsync ? 1 : 0);
  Log::Info("Render", Str("window ", w->width(), "x", w->height(), " on ",
                          reinterpret_cast<const char*>(glGetString(GL_RENDERER)), ", OpenGL ",
                          reinterpret_cast<const char*>(glGetString(GL_VERSION))));
  return w;
}

SdlWindow::~SdlWindow() {
  // The context goes before the window it was made for.
  if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  if (window_) SDL_DestroyWindow(window_);
  // SDL's video stays initialised until the process ends: quitting it unloads
  // Mesa's driver and shuts D-Bus down, and each of those loses memory of its own.
}

bool SdlWindow::MakeCurrent() {
  return SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_)) == 0;
}

// Width and height are in drawable pixels, which exceed the window's own units on a high-DPI
// display.
int SdlWindow::width() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  return w;
}

int SdlWindow::height() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  return h;
}

unsigned SdlWindow::readBuffer() const {
  return GL_BACK;
}

void SdlWindow::Present() {
  SDL_GL_SwapWindow(window_);
}

void SdlWindow::SetFullscreen(bool on) {
  if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
    Log::Warning("Render", std::string("cannot change fullscreen: ") + SDL_GetError());
}

bool SdlWindow::fullscreen() const {
  // The desktop flag is made of two bits, one of them the plain fullscreen flag, so either kind of
  // fullscreen gives true.
  return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

// Drawable pixels per window unit: a 1280 wide window with a 2560 wide drawable gives 2.0. A
// window of zero width gives 1.0 instead of dividing by zero.
float SdlWindow::PixelScale() const {
  int ww = 0, wh = 0;
  SDL_GetWindowSize(window_, &ww, &wh);
  return ww > 0 ? float(width()) / float(ww) : 1.0f;
}

void SdlWindow::PumpEvents(Engine& engine, Input* input) {
  // SDL is told only when the wanted lock differs from the one last applied, not on every pump.
  if (input && input->cursorLocked() != cursorLocked_) {
    cursorLocked_ = input->cursorLocked();
    SDL_SetRelativeMouseMode(cursorLocked_ ? SDL_TRUE : SDL_FALSE);
  }
  // Measured once per pump, so all events of one batch are converted with the same scale and size.
  const SdlInputView view{PixelScale(), width(), height()};
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT: engine.Quit(); break;
      case SDL_WINDOWEVENT:
        // Leaving the window pauses the application, as a phone going to the background does.
        switch (e.window.event) {
          case SDL_WINDOWEVENT_FOCUS_LOST:
          case SDL_WINDOWEVENT_MINIMIZED:
            // Held input is let go before the pause, so nothing stays pressed while the window is
            // away.
            if (input) input->ReleaseAll();
            engine.SetApplicationPaused(true);
            break;
          case SDL_WINDOWEVENT_FOCUS_GAINED:
          case SDL_WINDOWEVENT_RESTORED: engine.SetApplicationPaused(false); break;
          default: break;
        }
        break;
      default:
        if (input) FeedSdlEvent(e, *input, view);
        break;
    }
  }
}

}  // namespace engine

extern "C" __attribute__((visibility("default"))) engine::Window* velorin_window_create(
    const engine::Window::Options& options, engine::Window::Failure* failure, std::string* error) {
  // Stops the build if this signature drifts from the type the module's users call it through.
  static_assert(std::is_same_v<decltype(&velorin_window_create), engine::WindowModuleCreate>);
  // Ownership passes to the caller, who must delete the window; null means Create failed.
  return engine::SdlWindow::Create(options, failure, error).release();
}
