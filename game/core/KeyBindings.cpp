/*
 * Keeps one key name per action, fills the map with defaults, and changes it through Rebind or
 * FromJson. Both paths fold names to lower case and refuse unknown keys, reserved keys and mouse
 * buttons for walking. Rebind refuses a key that is in use at once, while FromJson checks for
 * shared keys after reading the whole object. The table in DesktopActions supplies ids, defaults
 * and order, and its rows line up with the enum values that index the stored keys. Pressed, Held
 * and Released look up the action's key and ask the input for a mouse button or a keyboard key.
 */
#include "game/core/KeyBindings.h"

#include <algorithm>
#include <cctype>
#include <nlohmann/json.hpp>

#include "engine/input/Input.h"

namespace velorin {
namespace {

// Marks the controls window's term keys for the terms check.
constexpr const char* Term(const char* key) {
  return key;
}

// Compared exactly and in lower case: "escape" is found here but "Escape" is not, so callers fold
// the name first.
constexpr const char* kReserved[] = {"escape", "up", "down", "left", "right", "f1", "f3", "f4", "f11", "left alt"};

struct MouseName {
  const char* name;
  int button;
  const char* shown;
};
constexpr MouseName kMouse[] = {{"mouse left", engine::kMouseLeft, "LMB"},
                                {"mouse right", engine::kMouseRight, "RMB"},
                                {"mouse middle", engine::kMouseMiddle, "MMB"}};

// Gives -1 for anything that is not a mouse button name, which callers read as a keyboard key.
int MouseButtonOf(const std::string& key) {
  for (const MouseName& m : kMouse)
    if (key == m.name) return m.button;
  return -1;
}

bool IsWalk(DesktopAction a) {
  return a == DesktopAction::WalkForward || a == DesktopAction::WalkBack || a == DesktopAction::WalkLeft ||
         a == DesktopAction::WalkRight;
}

std::string Lower(std::string s) {
  // The cast matters: std::tolower is undefined for negative values, which a plain char can hold
  // for non-ASCII bytes.
  for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

}  // namespace

// Rows must stay in enum order, because InfoOf and the key list index by the enum value. Crouch,
// for example, has value 6 and must be the seventh row.
const std::vector<DesktopActionInfo>& DesktopActions() {
  static const std::vector<DesktopActionInfo> kActions{
      {DesktopAction::WalkForward, "walk_forward", Term("controls_walk_forward"), "w"},
      {DesktopAction::WalkBack, "walk_back", Term("controls_walk_back"), "s"},
      {DesktopAction::WalkLeft, "walk_left", Term("controls_walk_left"), "a"},
      {DesktopAction::WalkRight, "walk_right", Term("controls_walk_right"), "d"},
      {DesktopAction::Interact, "interact", Term("controls_interact"), "mouse left"},
      {DesktopAction::Drop, "drop", Term("controls_drop"), "mouse right"},
      {DesktopAction::Crouch, "crouch", Term("controls_crouch"), "q"},
      {DesktopAction::Hide, "hide", Term("controls_hide"), "e"},
      {DesktopAction::Shoot, "shoot", Term("controls_shoot"), "r"},
      {DesktopAction::LeaveKart, "leave_kart", Term("controls_leave_kart"), "space"},
      {DesktopAction::Screenshot, "screenshot", Term("controls_screenshot"), "p"},
  };
  return kActions;
}

// An action value outside the table makes at() throw std::out_of_range.
const DesktopActionInfo& InfoOf(DesktopAction action) {
  return DesktopActions().at(std::size_t(action));
}

std::optional<DesktopAction> DesktopActionNamed(const std::string& id) {
  for (const DesktopActionInfo& a : DesktopActions())
    if (id == a.id) return a.action;
  return std::nullopt;
}

KeyBindings::KeyBindings() {
  for (const DesktopActionInfo& a : DesktopActions()) keys_.emplace_back(a.defaultKey);
}

const std::string& KeyBindings::KeyOf(DesktopAction action) const {
  return keys_.at(std::size_t(action));
}

std::optional<DesktopAction> KeyBindings::ActionOn(const std::string& key) const {
  for (std::size_t i = 0; i < keys_.size(); ++i)
    if (keys_[i] == key) return DesktopAction(i);
  return std::nullopt;
}

bool KeyBindings::IsReserved(const std::string& key) {
  return std::find(std::begin(kReserved), std::end(kReserved), key) != std::end(kReserved);
}

bool KeyBindings::IsMouseButton(const std::string& key) {
  return MouseButtonOf(key) >= 0;
}

bool KeyBindings::IsKnown(const std::string& key) {
  return IsMouseButton(key) || engine::Input::IsKnownKey(key);
}

// Refusals leave the map unchanged, and holder is written only for Taken. Rebind(Crouch, "E") on
// the defaults folds to "e", finds Hide there and returns Taken. Swapping two keys therefore needs
// a free third key in between.
KeyBindings::Result KeyBindings::Rebind(DesktopAction action, const std::string& rawKey, DesktopAction* holder) {
  const std::string key = Lower(rawKey);
  if (!IsKnown(key)) return Result::Unknown;
  if (IsReserved(key)) return Result::Reserved;
  if (IsWalk(action) && IsMouseButton(key)) return Result::KeyOnly;
  // Must come before the search below, which would otherwise find this same action and report its
  // own key as taken.
  if (KeyOf(action) == key) return Result::Unchanged;
  if (auto other = ActionOn(key)) {
    if (holder) *holder = *other;
    return Result::Taken;
  }
  keys_[std::size_t(action)] = key;
  return Result::Done;
}

bool KeyBindings::IsDefault() const {
  return *this == KeyBindings();
}

std::string KeyBindings::ToJson() const {
  // The ordered variant keeps insertion order, so the text lists actions in table order.
  nlohmann::ordered_json j = nlohmann::ordered_json::object();
  for (const DesktopActionInfo& a : DesktopActions()) j[a.id] = KeyOf(a.action);
  return j.dump();
}

KeyBindings KeyBindings::FromJson(const std::string& text, std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    return KeyBindings();
  };
  // The false argument turns parse exceptions off; bad text yields a discarded value instead.
  nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  if (j.is_discarded()) return fail("not JSON");
  if (!j.is_object()) return fail("not an object of action names and keys");
  // Starts from the defaults, so actions missing from the text already have their keys.
  KeyBindings out;
  // The stored keys are taken first, so a default cannot block a stored key.
  std::vector<bool> stored(out.keys_.size(), false);
  for (auto it = j.begin(); it != j.end(); ++it) {
    auto action = DesktopActionNamed(it.key());
    if (!action) return fail("unknown action '" + it.key() + "'");
    const DesktopActionInfo* a = &InfoOf(*action);
    if (!it.value().is_string()) return fail("the key of '" + it.key() + "' is not a text");
    std::string key = Lower(it.value().get<std::string>());
    if (!IsKnown(key)) return fail("unknown key '" + key + "' for '" + it.key() + "'");
    if (IsReserved(key)) return fail("'" + key + "' for '" + it.key() + "' is kept by the game");
    if (IsWalk(a->action) && IsMouseButton(key)) return fail("'" + it.key() + "' is on a mouse button");
    out.keys_[std::size_t(a->action)] = key;
    stored[std::size_t(a->action)] = true;
  }
  // Compares every pair once all keys are in. A map with only crouch on "e" fails against the
  // default of hide, while one that also puts hide on "q" passes.
  for (std::size_t i = 0; i < out.keys_.size(); ++i)
    for (std::size_t k = i + 1; k < out.keys_.size(); ++k)
      if (out.keys_[i] == out.keys_[k])
        return fail("'" + out.keys_[i] + "' is on both '" + DesktopActions()[i].id + "' and '" +
                    DesktopActions()[k].id + "'" + (stored[i] && stored[k] ? "" : " (one of them by default)"));
  return out;
}

bool KeyBindings::Pressed(const engine::Input& input, DesktopAction action) const {
  const std::string& key = KeyOf(action);
  int b = MouseButtonOf(key);
  return b >= 0 ? input.GetMouseButtonDown(b) : input.GetKeyDown(key);
}

bool KeyBindings::Held(const engine::Input& input, DesktopAction action) const {
  const std::string& key = KeyOf(action);
  int b = MouseButtonOf(key);
  return b >= 0 ? input.GetMouseButton(b) : input.GetKey(key);
}

bool KeyBindings::Released(const engine::Input& input, DesktopAction action) const {
  const std::string& key = KeyOf(action);
  int b = MouseButtonOf(key);
  return b >= 0 ? input.GetMouseButtonUp(b) : input.GetKeyUp(key);
}

// Mouse buttons take their short label from the table. Other names get a capital at the start and
// after each space, so "left shift" becomes "Left Shift".
std::string KeyBindings::DisplayName(const std::string& key) {
  for (const MouseName& m : kMouse)
    if (key == m.name) return m.shown;
  if (key == "escape") return "Esc";  // as the keycap says
  std::string out = key;
  bool start = true;
  for (char& c : out) {
    if (start) c = char(std::toupper(static_cast<unsigned char>(c)));
    start = c == ' ';
  }
  return out;
}

}  // namespace velorin
