#pragma once
// A display finished, and the renderer's shaders compiled, on a thread of
// their own: on a software rasteriser that takes a few hundred ms, which a
// headless run that only draws its screenshots spends on its first frames
// instead of waiting.

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "engine/render/Display.h"
#include "engine/render/GLRenderer.h"

namespace engine {

class Engine;
class TextureLibrary;

class RendererStart {
 public:
  // Runs on the thread, with the display's context current there; false
  // (and why) when the display cannot be finished.
  using Finish = std::function<bool(std::string& error)>;
  // `display`'s context must be current on no thread. The renderer is made
  // with `engine` and `textures`, which the thread does not touch.
  RendererStart(std::unique_ptr<Display> display, Finish finish, Engine& engine, TextureLibrary& textures);
  // Waits for the thread; what it made and nobody took goes with it.
  ~RendererStart();
  RendererStart(const RendererStart&) = delete;
  RendererStart& operator=(const RendererStart&) = delete;

  bool done() const { return done_.load(std::memory_order_acquire); }

  struct Started {
    std::unique_ptr<Display> display;  // current on no thread
    std::unique_ptr<GLRenderer> gl;    // null (and `error` says why) when the start failed
    std::string error;
  };
  // Waits for the start to end and hands over what it made.
  Started Take();

 private:
  void Run(Finish finish, Engine& engine, TextureLibrary& textures);

  Started started_;
  std::atomic<bool> done_{false};
  std::thread thread_;
};

}  // namespace engine
