#include "engine/render/RendererStart.h"

namespace engine {

RendererStart::RendererStart(std::unique_ptr<Display> display, Finish finish, Engine& engine,
                             TextureLibrary& textures) {
  started_.display = std::move(display);
  thread_ = std::thread(
      [this, finish = std::move(finish), &engine, &textures]() mutable { Run(std::move(finish), engine, textures); });
}

RendererStart::~RendererStart() {
  Started left = Take();
  // GL objects go while their context is current, here on the owner's thread.
  if (left.display && left.gl) left.display->MakeCurrent();
  left.gl.reset();
}

void RendererStart::Run(Finish finish, Engine& engine, TextureLibrary& textures) {
  Display& display = *started_.display;
  if (!display.MakeCurrent()) {
    started_.error = std::string("cannot make the ") + display.kind() + " display's OpenGL context current";
  } else if (!finish || finish(started_.error)) {
    auto gl = std::make_unique<GLRenderer>(engine, textures);
    if (gl->Init())
      started_.gl = std::move(gl);
    else
      started_.error = "the renderer could not start; nothing will be drawn";
    // A renderer that failed half way frees what it made with its context current.
    gl.reset();
  }
  display.Release();
  done_.store(true, std::memory_order_release);
}

RendererStart::Started RendererStart::Take() {
  if (thread_.joinable()) thread_.join();
  return std::move(started_);
}

}  // namespace engine
