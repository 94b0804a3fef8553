/*
 * Makes an OpenGL context with no window or surface and draws into a framebuffer object instead.
 * Creation runs in a fixed order: display, context, making it current, then the framebuffer, which
 * needs the current context. Each failing step reports its reason through the optional error
 * string and yields null or false.
 */
#include "engine/render/OffscreenDisplay.h"

#include <epoxy/egl.h>
#include <epoxy/gl.h>

#include "engine/core/Log.h"

namespace engine {
namespace {
// Call it straight after the failing EGL call, since eglGetError reports only the latest call and
// resets the error.
std::string EglErrorText(const char* what) {
  return Str(what, " failed (EGL error 0x", std::hex, eglGetError(), ")");
}
}  // namespace

std::unique_ptr<OffscreenDisplay> OffscreenDisplay::Create(int width, int height, std::string* error) {
  auto d = CreateContext(width, height, error);
  // Relies on CreateContext having left the context current on this thread.
  if (!d || !d->MakeTarget(error)) return nullptr;
  Log::Info("Render", d->Description());
  return d;
}

std::unique_ptr<OffscreenDisplay> OffscreenDisplay::CreateContext(int width, int height, std::string* error) {
  auto fail = [&](const std::string& why) -> std::unique_ptr<OffscreenDisplay> {
    if (error) *error = why;
    return nullptr;
  };
  if (width <= 0 || height <= 0) return fail(Str("offscreen size ", width, "x", height, " is not a picture size"));
  // Asked before the first EGL call, because libepoxy looks those functions up in the library when
  // they are called.
  if (!epoxy_has_egl()) return fail("no EGL library (install libegl-mesa0)");
  // Queried without a display, this lists the client extensions; null means EGL cannot report
  // them.
  const char* clientExt = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
  if (!clientExt || !epoxy_has_egl_extension(EGL_NO_DISPLAY, "EGL_MESA_platform_surfaceless"))
    return fail("EGL has no surfaceless platform (Mesa's EGL_MESA_platform_surfaceless)");

  // From here a failing return also destroys this object; its destructor skips the GL cleanup
  // while context_ is still null.
  std::unique_ptr<OffscreenDisplay> d(new OffscreenDisplay());
  EGLDisplay dpy = eglGetPlatformDisplayEXT(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
  if (dpy == EGL_NO_DISPLAY) return fail(EglErrorText("eglGetPlatformDisplayEXT"));
  EGLint major = 0, minor = 0;
  if (!eglInitialize(dpy, &major, &minor)) return fail(EglErrorText("eglInitialize"));
  d->display_ = dpy;
  if (!eglBindAPI(EGL_OPENGL_API)) return fail(EglErrorText("eglBindAPI(OpenGL)"));
  const EGLint attribs[] = {
      EGL_CONTEXT_MAJOR_VERSION,           3,       EGL_CONTEXT_MINOR_VERSION, 3, EGL_CONTEXT_OPENGL_PROFILE_MASK,
      EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT, EGL_NONE};
  // No config is chosen because there is no EGL surface whose format it would have to match.
  EGLContext ctx = eglCreateContext(dpy, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, attribs);
  if (ctx == EGL_NO_CONTEXT) return fail(EglErrorText("eglCreateContext(OpenGL 3.3 core)"));
  d->context_ = ctx;
  if (!d->MakeCurrent()) return fail(EglErrorText("eglMakeCurrent"));
  // Only noted here; MakeTarget reads the size when it makes the framebuffer.
  d->width_ = width;
  d->height_ = height;
  return d;
}

bool OffscreenDisplay::MakeTarget(std::string* error) {
  if (target_.Resize(width_, height_)) return true;
  if (error) *error = Str("cannot make a ", width_, "x", height_, " offscreen framebuffer");
  return false;
}

std::string OffscreenDisplay::Description() const {
  return Str("offscreen ", width_, "x", height_, " on ", reinterpret_cast<const char*>(glGetString(GL_RENDERER)),
             ", OpenGL ", reinterpret_cast<const char*>(glGetString(GL_VERSION)));
}

OffscreenDisplay::~OffscreenDisplay() {
  if (context_) {
    // The framebuffer's GL objects can only be deleted with their context current. The context is
    // then unbound, since EGL puts off destroying one that is still current.
    MakeCurrent();
    target_.Destroy();
    eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroyContext(display_, context_);
  }
  // The display is not terminated: EGL hands out the same surfaceless display
  // to every caller in the process, and terminating it unloads Mesa's driver,
  // which loses an allocation of its own each time.
}

bool OffscreenDisplay::MakeCurrent() {
  return eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, static_cast<EGLContext>(context_)) == EGL_TRUE;
}

void OffscreenDisplay::Release() {
  eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
}

unsigned OffscreenDisplay::readBuffer() const {
  // A framebuffer object is read from its colour attachment; it has no back buffer.
  return GL_COLOR_ATTACHMENT0;
}

void OffscreenDisplay::Present() {
  glFinish();
}

bool OffscreenDisplay::Resize(int width, int height) {
  if (width <= 0 || height <= 0) return false;
  // An unchanged size keeps the current picture and costs no GL work.
  if (width == width_ && height == height_) return true;
  MakeCurrent();
  width_ = width;
  height_ = height;
  return target_.Resize(width, height);
}

}  // namespace engine
