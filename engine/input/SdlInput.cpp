#include "engine/input/SdlInput.h"

#include <SDL.h>

#include <cctype>
#include <cstdint>

#include "engine/input/Input.h"

namespace engine {

std::string SdlKeyName(const char* sdlScancodeName) {
  std::string s = sdlScancodeName ? sdlScancodeName : "";
  for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
  static constexpr struct {
    const char* from;
    const char* to;
  } kRenames[] = {{"pageup", "page up"},           {"pagedown", "page down"},     {"capslock", "caps lock"},
                  {"printscreen", "print screen"}, {"scrolllock", "scroll lock"}, {"numlock", "num lock"}};
  for (const auto& r : kRenames)
    if (s == r.from) return r.to;
  return s;
}

bool FeedSdlEvent(const SDL_Event& e, Input& input, const SdlInputView& view) {
  const float scale = view.pixelScale;
  switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      if (e.key.repeat) return true;  // a held key is held, not pressed again
      std::string name = SdlKeyName(SDL_GetScancodeName(e.key.keysym.scancode));
      // Keys without a name of ours (media keys, language keys) are not game input.
      if (Input::IsKnownKey(name)) input.InjectKey(name, e.type == SDL_KEYDOWN);
      return true;
    }
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) return false;  // the finger itself arrives as a touch
      input.InjectMouseMotion({float(e.motion.x) * scale, float(e.motion.y) * scale},
                              {float(e.motion.xrel) * scale, float(e.motion.yrel) * scale});
      return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (e.button.which == SDL_TOUCH_MOUSEID) return false;
      int b = e.button.button == SDL_BUTTON_LEFT     ? kMouseLeft
              : e.button.button == SDL_BUTTON_RIGHT  ? kMouseRight
              : e.button.button == SDL_BUTTON_MIDDLE ? kMouseMiddle
                                                     : -1;
      if (b < 0) return false;
      // The press happens where the button event says, even if no motion came first.
      Vec2 at{float(e.button.x) * scale, float(e.button.y) * scale};
      if (!input.cursorLocked() && at != input.pendingMousePosition())
        input.InjectMouseMotion(at, at - input.pendingMousePosition());
      input.InjectMouseButton(b, e.type == SDL_MOUSEBUTTONDOWN);
      return true;
    }
    case SDL_MOUSEWHEEL:
      if (e.wheel.which == SDL_TOUCH_MOUSEID) return false;
      input.InjectScroll({e.wheel.preciseX, e.wheel.preciseY});
      return true;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      TouchPhase phase = e.type == SDL_FINGERDOWN ? TouchPhase::Began
                         : e.type == SDL_FINGERUP ? TouchPhase::Ended
                                                  : TouchPhase::Moved;
      // SDL gives finger positions as fractions of the window.
      input.InjectTouch(std::int64_t(e.tfinger.fingerId), phase,
                        {e.tfinger.x * float(view.drawableWidth), e.tfinger.y * float(view.drawableHeight)});
      return true;
    }
    default: return false;
  }
}

}  // namespace engine
