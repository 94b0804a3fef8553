#pragma once
// Keyboard, mouse and touch input as the game reads it, once a frame.
//
// Events are injected (by the window from SDL, or by tests and scripted
// runs) between frames and take effect together at the start of the next
// frame, so every component of a frame sees the same state:
//   keys and mouse buttons: held, pressed this frame, released this frame;
//   the mouse position and its motion this frame (pixels, origin top left,
//   y down, like the screen and the 2D draw lists);
//   axes "Horizontal" and "Vertical" (keyboard, smoothed) and "Mouse X" and
//   "Mouse Y" (this frame's motion, up is positive);
//   touches with small ids, phases and positions. In touch mode the left
//   mouse button is one more finger, so a desktop player drives touch UI.
//
// Game controllers: see Gamepads.h; the device used last is kept, so the
// HUD can show the pictures of the buttons the player holds.
//
// Key names are lower-case key names: "a".."z", "0".."9", "space", "return"
// ("enter" is the same key), "escape", "tab", "left shift", "right ctrl",
// "up", "f1".."f12", ... (see KnownKeyNames). Keys are physical positions:
// "w" is the key where W sits on a US keyboard.

#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/Math.h"
#include "engine/input/Gamepads.h"

namespace engine {

class Engine;

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;  // the lowest id not in use when the finger went down
  Vec2 position{0};
  Vec2 deltaPosition{0};  // motion since the last frame
  TouchPhase phase = TouchPhase::Began;
};

enum MouseButton : int { kMouseLeft = 0, kMouseRight = 1, kMouseMiddle = 2 };

// None until the player first presses, moves or touches anything.
enum class InputDevice { None, Keyboard, Mouse, Touch, Gamepad };

class Input final : public EngineSystem {
 public:
  explicit Input(Engine& engine);

  // The running engine's input system, or null.
  static Input* Get();
  static Input* Of(Engine& engine);

  const char* systemName() const override { return "Input"; }
  void BeginFrame() override;

  // Keys by name; an unknown name logs one warning and reads as up.
  bool GetKey(std::string_view name) const;
  bool GetKeyDown(std::string_view name) const;
  bool GetKeyUp(std::string_view name) const;
  bool anyKey() const { return !held_.empty(); }
  bool anyKeyDown() const { return !pressed_.empty(); }

  bool GetMouseButton(int button) const;
  bool GetMouseButtonDown(int button) const;
  bool GetMouseButtonUp(int button) const;
  Vec2 mousePosition() const { return mousePosition_; }
  Vec2 mouseDelta() const { return mouseDelta_; }
  Vec2 mouseScrollDelta() const { return scroll_; }

  // "Horizontal", "Vertical" (-1..1, smoothed), "Mouse X", "Mouse Y".
  // An unknown axis logs one warning and reads 0.
  float GetAxis(std::string_view name) const;
  // Without smoothing: -1, 0 or 1 for the keyboard axes.
  float GetAxisRaw(std::string_view name) const;

  const Gamepads& gamepads() const { return gamepads_; }
  Gamepads& gamepads() { return gamepads_; }
  // The device of the last key, button, motion, touch or pad push.
  InputDevice lastDevice() const { return lastDevice_; }

  int touchCount() const { return int(touches_.size()); }
  const Touch& GetTouch(int index) const { return touches_.at(std::size_t(index)); }
  const std::vector<Touch>& touches() const { return touches_; }

  // The keys of a keyboard axis ("Horizontal": a and d, "Vertical": s and
  // w by default); the arrows always count too. False for another axis.
  bool SetAxisKeys(std::string_view axis, std::string negative, std::string positive);

  // Keyboard axis smoothing, in units per second: how fast a held key moves
  // the value towards +-1 and how fast it falls back to 0 when released.
  // Pressing the opposite direction snaps through 0 first.
  float keyboardSensitivity = 3.0f;
  float keyboardGravity = 3.0f;
  float axisDeadZone = 0.001f;
  // Mouse axes: pixels of motion times this.
  float mouseSensitivity = 0.1f;
  // Touch mode: the left mouse button acts as one finger.
  bool mouseActsAsTouch = false;

  // Cursor lock (first-person look): the window hides the cursor and reports
  // relative motion while locked.
  void SetCursorLocked(bool locked) { cursorLocked_ = locked; }
  bool cursorLocked() const { return cursorLocked_; }

  // Injection. Everything takes effect at the start of the next frame.
  // Returns false (and logs) for a key name it does not know.
  bool InjectKey(std::string_view name, bool down);
  void InjectMouseButton(int button, bool down);
  // The pointer moved to `position`; `delta` is the motion (when the cursor
  // is locked the position stays put and only the delta counts).
  void InjectMouseMotion(Vec2 position, Vec2 delta);
  void InjectMouseMove(Vec2 position) { InjectMouseMotion(position, position - pendingMouse_); }
  // Where the injected pointer is now, before the next frame applies it.
  Vec2 pendingMousePosition() const { return pendingMouse_; }
  void InjectScroll(Vec2 delta);
  // A finger event; sourceId is the platform's finger id (any value, kept
  // until the finger lifts). Phase is Began, Moved, Ended or Canceled.
  void InjectTouch(std::int64_t sourceId, TouchPhase phase, Vec2 position);
  // Game controllers by the platform's id (kept until the pad goes).
  void InjectGamepadAdded(int padId, std::string name);
  void InjectGamepadRemoved(int padId);
  void InjectGamepadButton(int padId, GamepadButton button, bool down);
  // Sticks -1..1 with up and right positive; triggers 0..1.
  void InjectGamepadAxis(int padId, GamepadAxis axis, float value);
  // Focus lost: every held key and button goes up, every touch is cancelled.
  void ReleaseAll();

  static bool IsKnownKey(std::string_view name);
  static const std::vector<std::string>& KnownKeyNames();

 private:
  enum class EventKind { Key, Button, Motion, Scroll, Touch, ReleaseAll, PadAdded, PadRemoved, PadButton, PadAxis };
  struct Event {
    EventKind kind;
    std::string key;
    int button = 0;
    bool down = false;
    Vec2 position{0};
    Vec2 delta{0};
    std::int64_t source = 0;
    TouchPhase phase = TouchPhase::Began;
    int pad = 0;
    int control = 0;  // a GamepadButton or GamepadAxis
    float value = 0;
  };
  struct FingerSlot {
    std::int64_t source;
    int fingerId;
  };

  bool Apply(const Event& e);
  void ApplyPad(const Event& e);
  void ApplyTouch(std::int64_t source, TouchPhase phase, Vec2 position);
  void UpdateKeyboardAxis(float& value, float raw, float dt);
  float KeyboardRaw(const std::string& negA, const char* negB, const std::string& posA, const char* posB) const;
  bool CheckKey(std::string_view name) const;
  bool JustBegan(std::int64_t source) const;
  bool MouseTouchJustBegan() const;
  void WarnOnce(const std::string& what) const;

  Engine& engine_;
  std::vector<Event> queue_;
  std::set<std::string, std::less<>> held_, pressed_, released_;
  bool buttons_[3] = {}, buttonsDown_[3] = {}, buttonsUp_[3] = {};
  Vec2 mousePosition_{0}, mouseDelta_{0}, scroll_{0};
  Vec2 pendingMouse_{0};  // where the injected pointer is, for InjectMouseMove
  float horizontal_ = 0, vertical_ = 0;
  std::string left_ = "a", right_ = "d", back_ = "s", forward_ = "w";
  std::vector<Touch> touches_;
  std::vector<FingerSlot> fingers_;
  bool cursorLocked_ = false;
  Gamepads gamepads_;
  InputDevice lastDevice_ = InputDevice::None;
  mutable std::set<std::string, std::less<>> warned_;
};

}  // namespace engine
