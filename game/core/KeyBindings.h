#pragma once
// The desktop's key map: one key (or mouse button) per action, changed by
// the player in the controls window and kept in the settings store as a
// small JSON object ("key_bindings"). Two actions never share a key; the
// keys the game keeps for itself (Escape, the arrows, F1, ...) are never
// given out. Walking takes keys only: the mouse looks.

#include <optional>
#include <string>
#include <vector>

namespace engine {
class Input;
}

namespace velorin {

enum class DesktopAction {
  WalkForward,
  WalkBack,
  WalkLeft,
  WalkRight,
  Interact,
  Drop,
  Crouch,
  Hide,
  Shoot,
  LeaveKart,
  Screenshot,
};

struct DesktopActionInfo {
  DesktopAction action;
  const char* id;          // its name in the stored map
  const char* term;        // what the controls window calls it
  const char* defaultKey;  // an engine key name, or "mouse left" / "mouse right" / "mouse middle"
};

// Every action, in the controls window's order.
const std::vector<DesktopActionInfo>& DesktopActions();
const DesktopActionInfo& InfoOf(DesktopAction action);
// The action by its id in the stored map ("crouch"), or none.
std::optional<DesktopAction> DesktopActionNamed(const std::string& id);

class KeyBindings {
 public:
  static constexpr const char* kSettingsKey = "key_bindings";

  enum class Result {
    Done,       // the action has the key now
    Unchanged,  // it had it already
    Taken,      // another action has it (see `holder`)
    Reserved,   // the game keeps it
    KeyOnly,    // a mouse button for walking
    Unknown,    // no such key
  };

  KeyBindings();  // the defaults

  const std::string& KeyOf(DesktopAction action) const;
  std::optional<DesktopAction> ActionOn(const std::string& key) const;
  // Gives the action the key unless it is refused; `holder` is set for Taken.
  Result Rebind(DesktopAction action, const std::string& key, DesktopAction* holder = nullptr);
  void RestoreDefaults() { *this = KeyBindings(); }
  bool IsDefault() const;

  std::string ToJson() const;
  // A stored map. On any fault the defaults come back and `error` says what
  // was wrong; an action the map does not name keeps its default.
  static KeyBindings FromJson(const std::string& text, std::string* error);

  // Pressed this frame, held, released this frame.
  bool Pressed(const engine::Input& input, DesktopAction action) const;
  bool Held(const engine::Input& input, DesktopAction action) const;
  bool Released(const engine::Input& input, DesktopAction action) const;

  static bool IsReserved(const std::string& key);
  static bool IsMouseButton(const std::string& key);
  // Whether a key or mouse button name is one the map can hold.
  static bool IsKnown(const std::string& key);
  // How the window and the HUD write a key: "Q", "Space", "Left Shift", "LMB" (the left mouse button).
  static std::string DisplayName(const std::string& key);

  bool operator==(const KeyBindings&) const = default;

 private:
  std::vector<std::string> keys_;  // by DesktopAction
};

}  // namespace velorin
