#pragma once
// Game controllers as the game reads them: every connected pad merged into
// one (a button is held while any pad holds it, a stick reads the pad that
// pushes it furthest), so a second pad or a pad swapped mid-game just works.
// Sticks read -1..1 with up and right positive, past a round dead zone and
// rescaled so they start from 0 at its edge; triggers read 0..1 past theirs.
// Input owns one; pad events reach it through Input's queue, in order with
// the keyboard's and the mouse's.

#include <array>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Math.h"

namespace engine {

enum class GamepadButton : int {
  A,
  B,
  X,
  Y,
  Back,
  Guide,
  Start,
  LeftStick,
  RightStick,
  LeftShoulder,
  RightShoulder,
  DpadUp,
  DpadDown,
  DpadLeft,
  DpadRight,
  Count
};
enum class GamepadAxis : int { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger, Count };
enum class GamepadStick { Left, Right };

// "a", "b", "start", "leftshoulder", "dpadup", ...; none for an unknown name.
std::optional<GamepadButton> GamepadButtonNamed(std::string_view name);
const char* GamepadButtonName(GamepadButton button);

class Gamepads {
 public:
  float stickDeadZone = 0.2f;
  float triggerDeadZone = 0.1f;

  int count() const { return int(pads_.size()); }
  bool connected() const { return !pads_.empty(); }
  // Names of the connected pads, by their platform id.
  std::map<int, std::string> names() const;
  // Pads plugged in and pulled out since the last frame.
  int addedThisFrame() const { return added_; }
  int removedThisFrame() const { return removed_; }

  bool GetButton(GamepadButton b) const;
  bool GetButtonDown(GamepadButton b) const { return down_[Index(b)]; }
  bool GetButtonUp(GamepadButton b) const { return up_[Index(b)]; }
  Vec2 GetStick(GamepadStick stick) const;
  float GetTrigger(bool right) const;
  // Whether anything on a pad was pressed or pushed past its dead zone this frame.
  bool usedThisFrame() const { return used_; }

  // Called by Input in its frame.
  void BeginFrame();
  void Add(int padId, std::string name);
  void Remove(int padId);
  void SetButton(int padId, GamepadButton b, bool down);
  // Sticks with up positive; triggers 0..1.
  void SetAxis(int padId, GamepadAxis axis, float value);
  void ReleaseAll();

 private:
  static constexpr int kButtons = int(GamepadButton::Count);
  static constexpr int kAxes = int(GamepadAxis::Count);
  struct Pad {
    std::string name;
    std::array<bool, kButtons> held{};
    std::array<float, kAxes> axes{};
  };
  static int Index(GamepadButton b) { return int(b); }
  Vec2 Stick(const Pad& pad, GamepadStick stick) const;
  void Release(Pad& pad);

  std::map<int, Pad> pads_;
  std::array<bool, kButtons> down_{}, up_{};
  int added_ = 0, removed_ = 0;
  bool used_ = false;
};

}  // namespace engine
