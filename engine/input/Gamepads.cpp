/*
 * Stores each pad's held buttons and axes separately and combines them only when asked, so a query
 * loops over the pads each time. Button edges are different: they are recorded as events arrive,
 * by comparing the combined state before and after a change. BeginFrame clears the edges, the
 * counters and the used flag, so it has to run before the frame's events; held buttons and axes
 * carry over until an event, a release or a removal changes them.
 */
#include "engine/input/Gamepads.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace engine {
namespace {

// Indexed by the enum's value, so the order must follow GamepadButton: "start" is entry 6, as is
// GamepadButton::Start. The assert below catches a missing name, not two swapped ones.
constexpr const char* kButtonNames[] = {"a",
                                        "b",
                                        "x",
                                        "y",
                                        "back",
                                        "guide",
                                        "start",
                                        "leftstick",
                                        "rightstick",
                                        "leftshoulder",
                                        "rightshoulder",
                                        "dpadup",
                                        "dpaddown",
                                        "dpadleft",
                                        "dpadright"};
static_assert(std::size(kButtonNames) == std::size_t(GamepadButton::Count));

// Past the dead zone the value starts again from 0, so a small push walks slowly instead of jumping.
float Rescaled(float magnitude, float deadZone) {
  if (magnitude <= deadZone) return 0;
  // With a dead zone of 0.2, a push of 0.6 gives 0.4 / 0.8 = 0.5. The cap matters for diagonals,
  // where a stick's length can pass 1.
  return std::min(1.0f, (magnitude - deadZone) / (1.0f - deadZone));
}

}  // namespace

std::optional<GamepadButton> GamepadButtonNamed(std::string_view name) {
  for (int i = 0; i < int(GamepadButton::Count); ++i)
    if (name == kButtonNames[i]) return GamepadButton(i);
  return std::nullopt;
}

const char* GamepadButtonName(GamepadButton button) {
  int i = int(button);
  return i >= 0 && i < int(GamepadButton::Count) ? kButtonNames[i] : "?";
}

std::map<int, std::string> Gamepads::names() const {
  std::map<int, std::string> out;
  for (const auto& [id, pad] : pads_) out[id] = pad.name;
  return out;
}

bool Gamepads::GetButton(GamepadButton b) const {
  return std::any_of(pads_.begin(), pads_.end(), [b](const auto& p) { return p.second.held[Index(b)]; });
}

Vec2 Gamepads::Stick(const Pad& pad, GamepadStick stick) const {
  const bool left = stick == GamepadStick::Left;
  Vec2 raw{pad.axes[int(left ? GamepadAxis::LeftX : GamepadAxis::RightX)],
           pad.axes[int(left ? GamepadAxis::LeftY : GamepadAxis::RightY)]};
  float magnitude = std::sqrt(raw.x * raw.x + raw.y * raw.y);
  // A centred stick would otherwise divide 0 by 0 below and return NaN.
  if (magnitude <= 0) return Vec2(0);
  // Scales the vector as a whole, so the direction stays: at a dead zone of 0.2, (0.6, 0) becomes
  // (0.5, 0).
  return raw * (Rescaled(magnitude, stickDeadZone) / magnitude);
}

Vec2 Gamepads::GetStick(GamepadStick stick) const {
  Vec2 best(0);
  for (const auto& [id, pad] : pads_) {
    Vec2 v = Stick(pad, stick);
    // Takes both components from one pad; on a tie the lower pad id wins, since the map iterates
    // in id order.
    if (glm::length(v) > glm::length(best)) best = v;
  }
  return best;
}

float Gamepads::GetTrigger(bool right) const {
  float best = 0;
  for (const auto& [id, pad] : pads_)
    best = std::max(
        best, Rescaled(pad.axes[int(right ? GamepadAxis::RightTrigger : GamepadAxis::LeftTrigger)], triggerDeadZone));
  return best;
}

void Gamepads::BeginFrame() {
  down_.fill(false);
  up_.fill(false);
  added_ = removed_ = 0;
  used_ = false;
}

void Gamepads::Add(int padId, std::string name) {
  // A repeated add keeps the pad's name and held state and is not counted.
  if (pads_.count(padId)) return;
  Log::Info("Input", "gamepad connected: " + name);
  pads_[padId].name = std::move(name);
  ++added_;
}

void Gamepads::Release(Pad& pad) {
  for (int b = 0; b < kButtons; ++b)
    if (pad.held[b]) {
      pad.held[b] = false;
      // The flag is cleared first, so this asks whether another pad still holds the button; if one
      // does, there is no up edge.
      if (!GetButton(GamepadButton(b))) up_[b] = true;
    }
  pad.axes.fill(0);
}

void Gamepads::Remove(int padId) {
  auto it = pads_.find(padId);
  if (it == pads_.end()) return;
  // Pulled out with a button held or a stick pushed: nothing stays stuck.
  Release(it->second);
  Log::Info("Input", "gamepad disconnected: " + it->second.name);
  // Last, because the release and the log line both still use the entry.
  pads_.erase(it);
  ++removed_;
}

void Gamepads::SetButton(int padId, GamepadButton b, bool down) {
  auto it = pads_.find(padId);
  if (it == pads_.end() || b == GamepadButton::Count) return;
  bool& held = it->second.held[Index(b)];
  if (held == down) return;
  // Must be read before the write to held. If pad 1 already holds A, a press on pad 2 leaves
  // before and after both true and records no edge.
  const bool before = GetButton(b);
  held = down;
  const bool after = GetButton(b);
  if (!before && after) down_[Index(b)] = true;
  if (before && !after) up_[Index(b)] = true;
  if (down) used_ = true;
}

void Gamepads::SetAxis(int padId, GamepadAxis axis, float value) {
  auto it = pads_.find(padId);
  if (it == pads_.end() || axis == GamepadAxis::Count) return;
  const bool trigger = axis == GamepadAxis::LeftTrigger || axis == GamepadAxis::RightTrigger;
  value = std::clamp(value, trigger ? 0.0f : -1.0f, 1.0f);
  it->second.axes[int(axis)] = value;
  // Only ever sets the flag; a stick returning to centre later in the frame does not clear it.
  if (std::abs(value) > (trigger ? triggerDeadZone : stickDeadZone)) used_ = true;
}

void Gamepads::ReleaseAll() {
  // The pads stay connected, so removedThisFrame() does not change.
  for (auto& [id, pad] : pads_) Release(pad);
}

}  // namespace engine
