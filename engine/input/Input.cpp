/*
 * Turns injected device events into a state that stays fixed between frames. The Inject functions
 * only queue events; BeginFrame clears last frame's edges and deltas, applies the queue in order
 * and then smooths the keyboard axes, and the getters read the result. Key names pass through
 * Canonical both when injected and when queried, so the key sets hold one spelling per key.
 * Fingers are tracked in two lists: fingers_ links a source to its finger id while it is down, and
 * touches_ holds what the game sees, including touches that ended this frame.
 */
#include "engine/input/Input.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

// The touch id the mouse takes in touch mode; platform finger ids are
// non-negative, so it cannot collide with a real finger.
constexpr std::int64_t kMouseFingerSource = -1;

std::vector<std::string> BuildKeyNames() {
  std::vector<std::string> names;
  for (char c = 'a'; c <= 'z'; ++c) names.emplace_back(1, c);
  for (char c = '0'; c <= '9'; ++c) names.emplace_back(1, c);
  for (int i = 1; i <= 12; ++i) names.push_back(std::string(1, 'f').append(std::to_string(i)));
  for (int i = 0; i <= 9; ++i) names.push_back(std::string("keypad ").append(std::to_string(i)));
  for (const char* n :
       {"space",        "return",      "escape",     "tab",      "backspace", "delete",   "insert",    "home",
        "end",          "page up",     "page down",  "up",       "down",      "left",     "right",     "left shift",
        "right shift",  "left ctrl",   "right ctrl", "left alt", "right alt", "left gui", "right gui", "caps lock",
        "print screen", "scroll lock", "pause",      "num lock", "-",         "=",        "[",         "]",
        "\\",           ";",           "'",          "`",        ",",         ".",        "/",         "keypad enter",
        "keypad +",     "keypad -",    "keypad *",   "keypad /", "keypad ."})
    names.emplace_back(n);
  // IsKnownKey does a binary search, which needs this order. Entries must also be lower case,
  // because the searched name is lowered first and could not match otherwise.
  std::sort(names.begin(), names.end());
  return names;
}

std::string Canonical(std::string_view name) {
  std::string s(name);
  // The cast matters: std::tolower is undefined for negative values, which a plain char can hold
  // for non-ASCII bytes.
  for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
  // Compares the whole name after lowering it, so "Enter" becomes "return" while "keypad enter"
  // stays a key of its own.
  if (s == "enter") return "return";
  if (s == "esc") return "escape";
  return s;
}

}  // namespace

const std::vector<std::string>& Input::KnownKeyNames() {
  static const std::vector<std::string> names = BuildKeyNames();  // constant table, not state
  return names;
}

bool Input::IsKnownKey(std::string_view name) {
  const auto& names = KnownKeyNames();
  return std::binary_search(names.begin(), names.end(), Canonical(name));
}

Input::Input(Engine& engine) : engine_(engine) {}

Input* Input::Of(Engine& engine) {
  return engine.GetSystem<Input>();
}
Input* Input::Get() {
  // Null while no engine instance exists, so callers have to check.
  return Engine::instance ? Of(*Engine::instance) : nullptr;
}

void Input::WarnOnce(const std::string& what) const {
  // The insert succeeds only the first time a text is seen, so a misspelt key polled every frame
  // logs one line instead of flooding the log.
  if (warned_.insert(what).second) Log::Warning("Input", what);
}

bool Input::CheckKey(std::string_view name) const {
  if (IsKnownKey(name)) return true;
  WarnOnce("unknown key name '" + std::string(name) + "' (names are like \"a\", \"space\", \"left shift\", \"f1\")");
  return false;
}

bool Input::GetKey(std::string_view name) const {
  // An unknown name warns and reads as not held. Looking up the canonical form lets "Esc" find a
  // held "escape".
  return CheckKey(name) && held_.count(Canonical(name)) > 0;
}
bool Input::GetKeyDown(std::string_view name) const {
  return CheckKey(name) && pressed_.count(Canonical(name)) > 0;
}
bool Input::GetKeyUp(std::string_view name) const {
  return CheckKey(name) && released_.count(Canonical(name)) > 0;
}

bool Input::GetMouseButton(int b) const {
  return b >= 0 && b < 3 && buttons_[b];
}
bool Input::GetMouseButtonDown(int b) const {
  return b >= 0 && b < 3 && buttonsDown_[b];
}
bool Input::GetMouseButtonUp(int b) const {
  return b >= 0 && b < 3 && buttonsUp_[b];
}

bool Input::SetAxisKeys(std::string_view axis, std::string negative, std::string positive) {
  // Both names are checked before either is stored, so a failed call leaves the old bindings
  // whole.
  if (!IsKnownKey(negative) || !IsKnownKey(positive)) return false;
  if (axis == "Horizontal") {
    left_ = Canonical(negative), right_ = Canonical(positive);
  } else if (axis == "Vertical") {
    back_ = Canonical(negative), forward_ = Canonical(positive);
  } else {
    return false;
  }
  return true;
}

float Input::KeyboardRaw(const std::string& negA, const char* negB, const std::string& posA, const char* posB) const {
  float v = 0;
  // The two keys of a side count once: holding both positive keys gives 1, not 2. Holding both
  // sides gives 0, which the smoothing treats like no key at all.
  if (held_.count(posA) || held_.count(posB)) v += 1;
  if (held_.count(negA) || held_.count(negB)) v -= 1;
  return v;
}

float Input::GetAxisRaw(std::string_view name) const {
  if (name == "Horizontal") return KeyboardRaw(left_, "left", right_, "right");
  if (name == "Vertical") return KeyboardRaw(back_, "down", forward_, "up");
  if (name == "Mouse X") return mouseDelta_.x * mouseSensitivity;
  // The sign is flipped here and only here: a delta y of 5 at a sensitivity of 0.1 reads as -0.5.
  if (name == "Mouse Y") return -mouseDelta_.y * mouseSensitivity;
  if (name == "Mouse ScrollWheel") return scroll_.y * mouseSensitivity;
  WarnOnce("unknown axis '" + std::string(name) + "' (Horizontal, Vertical, Mouse X, Mouse Y, Mouse ScrollWheel)");
  return 0;
}

float Input::GetAxis(std::string_view name) const {
  float v;
  if (name == "Horizontal")
    v = horizontal_;
  else if (name == "Vertical")
    v = vertical_;
  else
    return GetAxisRaw(name);
  // Hides small values from the caller only; the stored axis keeps its value and goes on ramping
  // from there. Mouse axes returned above skip both the smoothing and this dead zone.
  return std::abs(v) < axisDeadZone ? 0.0f : v;
}

void Input::UpdateKeyboardAxis(float& value, float raw, float dt) {
  if (raw != 0) {
    // The product is negative only when the two signs differ. From 0.8 with raw at -1, the value
    // drops to 0 and starts towards -1 in the same call.
    if (value * raw < 0) value = 0;  // snap: reversing does not drift through the old direction
    value = math::MoveTowards(value, raw, keyboardSensitivity * dt);
  } else {
    value = math::MoveTowards(value, 0.0f, keyboardGravity * dt);
  }
}

bool Input::InjectKey(std::string_view name, bool down) {
  if (!IsKnownKey(name)) {
    // Logged for each such event, unlike the warnings of the getters, which appear once.
    Log::Warning("Input", "ignored an event of the unknown key '" + std::string(name) + "'");
    return false;
  }
  Event e{EventKind::Key};
  e.key = Canonical(name);
  e.down = down;
  queue_.push_back(std::move(e));
  return true;
}

void Input::InjectMouseButton(int button, bool down) {
  // Apply indexes the button arrays with this number unchecked, so a bad one has to stop here.
  if (button < 0 || button > 2) return;
  Event e{EventKind::Button};
  e.button = button;
  e.down = down;
  queue_.push_back(std::move(e));
}

void Input::InjectMouseMotion(Vec2 position, Vec2 delta) {
  Event e{EventKind::Motion};
  e.position = position;
  e.delta = delta;
  // Updated at once, while mousePosition_ changes only when BeginFrame applies the event.
  pendingMouse_ = position;
  queue_.push_back(std::move(e));
}

void Input::InjectScroll(Vec2 delta) {
  Event e{EventKind::Scroll};
  e.delta = delta;
  queue_.push_back(std::move(e));
}

void Input::InjectTouch(std::int64_t sourceId, TouchPhase phase, Vec2 position) {
  // ApplyTouch takes every phase other than Began and Moved as the end of the finger, so a queued
  // Stationary would lift it.
  if (phase == TouchPhase::Stationary) return;  // not an event: it is what a frame without one shows
  Event e{EventKind::Touch};
  e.source = sourceId;
  e.phase = phase;
  e.position = position;
  queue_.push_back(std::move(e));
}

void Input::ReleaseAll() {
  // Queued like the rest, so events injected earlier still apply before the release and later ones
  // after it.
  queue_.push_back(Event{EventKind::ReleaseAll});
}

void Input::InjectGamepadAdded(int padId, std::string name) {
  Event e{EventKind::PadAdded};
  e.pad = padId;
  // The pad's name travels in the key field; ApplyPad hands it on from there.
  e.key = std::move(name);
  queue_.push_back(std::move(e));
}

void Input::InjectGamepadRemoved(int padId) {
  Event e{EventKind::PadRemoved};
  e.pad = padId;
  queue_.push_back(std::move(e));
}

void Input::InjectGamepadButton(int padId, GamepadButton button, bool down) {
  Event e{EventKind::PadButton};
  e.pad = padId;
  e.control = int(button);
  e.down = down;
  queue_.push_back(std::move(e));
}

void Input::InjectGamepadAxis(int padId, GamepadAxis axis, float value) {
  Event e{EventKind::PadAxis};
  e.pad = padId;
  e.control = int(axis);
  e.value = value;
  queue_.push_back(std::move(e));
}

void Input::ApplyPad(const Event& e) {
  switch (e.kind) {
    case EventKind::PadAdded: gamepads_.Add(e.pad, e.key); break;
    case EventKind::PadRemoved:
      gamepads_.Remove(e.pad);
      if (!gamepads_.connected() && lastDevice_ == InputDevice::Gamepad) lastDevice_ = InputDevice::Mouse;
      break;
    case EventKind::PadButton: gamepads_.SetButton(e.pad, GamepadButton(e.control), e.down); break;
    case EventKind::PadAxis: gamepads_.SetAxis(e.pad, GamepadAxis(e.control), e.value); break;
    default: break;
  }
  // A stick resting inside its dead zone does not set the used flag, so its noise alone does not
  // take over from the keyboard or mouse.
  if (gamepads_.usedThisFrame()) lastDevice_ = InputDevice::Gamepad;
}

void Input::ApplyTouch(std::int64_t source, TouchPhase phase, Vec2 position) {
  auto slot = std::find_if(fingers_.begin(), fingers_.end(), [&](const FingerSlot& f) { return f.source == source; });
  if (phase == TouchPhase::Began) {
    if (slot != fingers_.end()) return;  // a second down for the same finger: keep the first
    // Takes the smallest id that no finger in fingers_ has: with 0 and 2 in use, the new finger
    // gets 1.
    int id = 0;
    while (std::any_of(fingers_.begin(), fingers_.end(), [&](const FingerSlot& f) { return f.fingerId == id; })) ++id;
    fingers_.push_back({source, id});
    touches_.push_back({id, position, Vec2(0), TouchPhase::Began});
    return;
  }
  if (slot == fingers_.end()) return;  // motion or lift of a finger we never saw go down
  auto touch =
      std::find_if(touches_.begin(), touches_.end(), [&](const Touch& t) { return t.fingerId == slot->fingerId; });
  if (touch == touches_.end()) return;
  // Adds up, because several moves can arrive in one frame: x going from 10 to 12 to 15 gives a
  // delta of 5. It needs the old position, so it comes before the assignment.
  touch->deltaPosition += position - touch->position;
  touch->position = position;
  if (phase == TouchPhase::Moved) {
    // A finger that lands and moves in the same frame still shows Began, so the game does not miss
    // its start; only the position and delta change.
    if (touch->phase != TouchPhase::Began) touch->phase = TouchPhase::Moved;
  } else {
    // Ended or Canceled. The touch itself stays in touches_ for the rest of the frame, and the
    // next BeginFrame drops it.
    touch->phase = phase;
    fingers_.erase(slot);  // the id is free again once this frame has shown the end
  }
}

bool Input::JustBegan(std::int64_t source) const {
  // Goes from the source to its finger id and then to the touch. Began lasts until the next
  // BeginFrame turns it into Stationary, so this is true only in the frame of the press.
  for (const FingerSlot& f : fingers_)
    if (f.source == source)
      for (const Touch& t : touches_)
        if (t.fingerId == f.fingerId) return t.phase == TouchPhase::Began;
  return false;
}

bool Input::MouseTouchJustBegan() const {
  return JustBegan(kMouseFingerSource);
}

// Applies one event; false when it must wait for the next frame.
bool Input::Apply(const Event& e) {
  switch (e.kind) {
    case EventKind::PadAdded:
    case EventKind::PadRemoved:
    case EventKind::PadButton:
    case EventKind::PadAxis: ApplyPad(e); return true;
    case EventKind::Key:
      if (e.down) lastDevice_ = InputDevice::Keyboard;
      if (e.down) {
        // A repeated down of a held key fails to insert and makes no new press. A tap within one
        // frame ends up in both pressed_ and released_ but not in held_, so both edges are seen.
        if (held_.insert(e.key).second) pressed_.insert(e.key);
      } else if (held_.erase(e.key)) {
        released_.insert(e.key);
      }
      return true;
    case EventKind::Button: {
      // Has to come before any change of state, because the same event is applied again in full
      // next frame.
      if (mouseActsAsTouch && e.button == kMouseLeft && !e.down && MouseTouchJustBegan()) return false;
      bool& held = buttons_[e.button];
      if (e.down) lastDevice_ = InputDevice::Mouse;
      if (e.down && !held) buttonsDown_[e.button] = true;
      if (!e.down && held) buttonsUp_[e.button] = true;
      held = e.down;
      if (mouseActsAsTouch && e.button == kMouseLeft)
        ApplyTouch(kMouseFingerSource, e.down ? TouchPhase::Began : TouchPhase::Ended, mousePosition_);
      return true;
    }
    case EventKind::Motion:
      mouseDelta_ += e.delta;
      if (e.delta != Vec2(0)) lastDevice_ = InputDevice::Mouse;
      // With the cursor locked the position stays put, but the delta above still adds up, so the
      // mouse axes keep working.
      if (!cursorLocked_) mousePosition_ = e.position;
      // Only a drag moves the touch; hovering without the left button makes none.
      if (mouseActsAsTouch && buttons_[kMouseLeft]) ApplyTouch(kMouseFingerSource, TouchPhase::Moved, mousePosition_);
      return true;
    case EventKind::Scroll: scroll_ += e.delta; return true;
    case EventKind::Touch: {
      // A finger that went down this frame shows Began for one whole frame
      // before it shows its end, so a quick tap is never lost.
      if ((e.phase == TouchPhase::Ended || e.phase == TouchPhase::Canceled) && JustBegan(e.source)) return false;
      ApplyTouch(e.source, e.phase, e.position);
      if (e.phase == TouchPhase::Began) lastDevice_ = InputDevice::Touch;
      return true;
    }
    case EventKind::ReleaseAll:
      gamepads_.ReleaseAll();
      // Each held key gets a release edge this frame. If its real key-up arrives later, held_ no
      // longer has the key and no second release is recorded.
      for (const std::string& k : held_) released_.insert(k);
      held_.clear();
      for (int b = 0; b < 3; ++b) {
        if (buttons_[b]) buttonsUp_[b] = true;
        buttons_[b] = false;
      }
      // Dropping the slot along with marking the touch means later moves or a lift from that
      // finger are ignored until it goes down again.
      for (auto it = fingers_.begin(); it != fingers_.end();) {
        for (Touch& t : touches_)
          if (t.fingerId == it->fingerId) t.phase = TouchPhase::Canceled;
        it = fingers_.erase(it);
      }
      return true;
  }
  return true;
}

void Input::BeginFrame() {
  pressed_.clear();
  released_.clear();
  for (int b = 0; b < 3; ++b) buttonsDown_[b] = buttonsUp_[b] = false;
  mouseDelta_ = Vec2(0);
  scroll_ = Vec2(0);
  gamepads_.BeginFrame();
  // Must run before the loop below, which would turn ended touches into Stationary ones that never
  // leave.
  std::erase_if(touches_,
                [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
  for (Touch& t : touches_) {
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = Vec2(0);
  }

  // Events apply in order; once one has to wait for the next frame, so does
  // everything after it, so no event overtakes another.
  std::size_t applied = 0;
  while (applied < queue_.size() && Apply(queue_[applied])) ++applied;
  // Keeps what was not applied. If a touch's Began and Ended and then a key press are queued
  // together, this frame takes only Began; the next finds the touch Stationary and applies the
  // other two.
  queue_.erase(queue_.begin(), queue_.begin() + std::ptrdiff_t(applied));

  // The axes update after the queue, so a key pressed this frame already moves them. Unscaled time
  // keeps their ramp independent of the game's time scale.
  float dt = engine_.clock().unscaledDeltaTime;
  UpdateKeyboardAxis(horizontal_, GetAxisRaw("Horizontal"), dt);
  UpdateKeyboardAxis(vertical_, GetAxisRaw("Vertical"), dt);
}

}  // namespace engine
