#include "engine/input/SdlInput.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cstdint>

#include "engine/core/Log.h"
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

namespace {

// SDL's controller buttons and axes come in the order of ours.
static_assert(SDL_CONTROLLER_BUTTON_A == int(GamepadButton::A) &&
              SDL_CONTROLLER_BUTTON_DPAD_RIGHT == int(GamepadButton::DpadRight));
static_assert(SDL_CONTROLLER_AXIS_LEFTX == int(GamepadAxis::LeftX) &&
              SDL_CONTROLLER_AXIS_TRIGGERRIGHT == int(GamepadAxis::RightTrigger));

float AxisValue(SDL_GameControllerAxis axis, Sint16 raw) {
  float v = std::max(-1.0f, float(raw) / 32767.0f);
  // SDL's sticks point down for positive y; ours point up.
  return axis == SDL_CONTROLLER_AXIS_LEFTY || axis == SDL_CONTROLLER_AXIS_RIGHTY ? -v : v;
}

// A pad plugged in: opened, so its events come, and known by its instance id from then on.
void OpenGamepad(int deviceIndex, Input& input) {
  SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex);
  if (!pad) {
    Log::Warning("Input", std::string("a gamepad could not be opened: ") + SDL_GetError());
    return;
  }
  const char* name = SDL_GameControllerName(pad);
  input.InjectGamepadAdded(int(SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad))), name ? name : "gamepad");
}

}  // namespace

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
    case SDL_CONTROLLERDEVICEADDED: OpenGamepad(e.cdevice.which, input); return true;
    case SDL_CONTROLLERDEVICEREMOVED:
      if (SDL_GameController* pad = SDL_GameControllerFromInstanceID(e.cdevice.which)) SDL_GameControllerClose(pad);
      input.InjectGamepadRemoved(e.cdevice.which);
      return true;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      if (e.cbutton.button >= SDL_CONTROLLER_BUTTON_A && e.cbutton.button <= SDL_CONTROLLER_BUTTON_DPAD_RIGHT)
        input.InjectGamepadButton(e.cbutton.which, GamepadButton(e.cbutton.button), e.type == SDL_CONTROLLERBUTTONDOWN);
      return true;
    case SDL_CONTROLLERAXISMOTION:
      if (e.caxis.axis <= SDL_CONTROLLER_AXIS_TRIGGERRIGHT)
        input.InjectGamepadAxis(e.caxis.which, GamepadAxis(e.caxis.axis),
                                AxisValue(SDL_GameControllerAxis(e.caxis.axis), e.caxis.value));
      return true;
    default: return false;
  }
}

}  // namespace engine
