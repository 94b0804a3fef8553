/*
 * Runs key rebinding as two states around waiting_: empty means an ordinary menu window, set means
 * the next press belongs to that action. OnClickRow starts the wait, Update polls the input from
 * the following frame on, and TakeKey asks DesktopControls for the change and then ends the wait
 * or keeps it open. State changes go through SetWaiting, because the focus of the UI system and
 * the row labels have to change together with waiting_.
 */
#include "game/ui/ControlsWindowController.h"

#include "engine/audio/AudioManager.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/text/Localization.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "game/core/DesktopControls.h"
#include "game/ui/HudDeviceButtons.h"
#include "game/ui/UIEventsManager.h"

namespace velorin {
namespace {

// Without a localization the key itself is returned, so a label shows its raw key instead of
// staying blank.
std::string Translated(const std::string& key) {
  engine::Localization* loc = engine::Localization::current();
  return loc ? loc->Translate(key) : key;
}

// Replaces the first {0} and the first {1}, each three characters long; a text lacking a mark is
// left alone. For example "{0}: {1}" filled with "Run" and "E" gives "Run: E".
std::string Filled(std::string text, const std::string& a, const std::string& b = "") {
  for (auto [mark, value] : {std::pair<const char*, const std::string*>{"{0}", &a}, {"{1}", &b}})
    if (auto at = text.find(mark); at != std::string::npos) text.replace(at, 3, *value);
  return text;
}

}  // namespace

void ControlsRow::Reflect(engine::TypeBuilder<ControlsRow>& t) {
  t.Field("action", &ControlsRow::action).Field("button", &ControlsRow::button).Field("keyText", &ControlsRow::keyText);
}

void ControlsWindowController::Reflect(engine::TypeBuilder<ControlsWindowController>& t) {
  t.Base<MenuWindow>()
      .Field("rows", &ControlsWindowController::rows)
      .Field("statusText", &ControlsWindowController::statusText);
}

void ControlsWindowController::OnDestroy() {
  // Ends a wait that is still running when the window is destroyed; otherwise the focus of the UI
  // system would stay suspended with nobody left to release it.
  SetWaiting(std::nullopt);
  ReleaseInstance();
}

ControlsWindowController::~ControlsWindowController() {
  ReleaseInstance();
}

void ControlsWindowController::ShowWindow() {
  MenuWindow::ShowWindow();
  // A row whose action is not recognised is reported here once per opening. Refresh passes over it
  // and OnClickRow starts no wait for it, so the other rows keep working.
  for (const ControlsRow& r : rows)
    if (!DesktopActionNamed(r.action)) LogWarning("controls row for the unknown action '" + r.action + "'");
  SetStatus(Translated("controls_hint"));
  Refresh();
}

void ControlsWindowController::CloseWindow() {
  // The wait ends before the window closes, so the menu behind it can move its focus again.
  SetWaiting(std::nullopt);
  MenuWindow::CloseWindow();
}

void ControlsWindowController::Refresh() {
  const KeyBindings& keys = DesktopControls::Of(engine()).bindings();
  for (const ControlsRow& r : rows) {
    auto action = DesktopActionNamed(r.action);
    if (!r.keyText || !action) continue;
    // Both sides are optionals, and action is known to be set at this point, so an empty waiting_
    // matches no row and the bound keys are shown.
    r.keyText->SetText(waiting_ == action ? Translated("controls_press_key")
                                          : KeyBindings::DisplayName(keys.KeyOf(*action)));
  }
}

void ControlsWindowController::SetStatus(const std::string& text) {
  if (statusText) statusText->SetText(text);
}

std::string ControlsWindowController::status() const {
  return statusText ? statusText->text : "";
}

void ControlsWindowController::SetWaiting(std::optional<DesktopAction> action) {
  waiting_ = action;
  // Update compares this frame while waiting_ is set, so the value stored when a wait is cleared
  // has no effect.
  waitingSince_ = engine().clock().frameCount;
  // While a key is awaited the arrows and Return are keys to give, not moves of the focus.
  if (auto* ui = engine().GetSystem<engine::ui::UISystem>()) ui->focus().suspended = action.has_value();
  Refresh();
}

void ControlsWindowController::OnClickRow(engine::GameObject* rowButton) {
  // The test for a null rowButton keeps a call without a button from matching a row whose own
  // button handle is empty.
  for (const ControlsRow& r : rows)
    if (rowButton && r.button.get() == rowButton) {
      if (auto action = DesktopActionNamed(r.action)) SetWaiting(action);
      return;
    }
  LogWarning("controls_rebind without a row of the controls window");
}

void ControlsWindowController::RestoreDefaults() {
  // A wait in progress is dropped first, so the next key pressed does not change the map that has
  // just been restored.
  SetWaiting(std::nullopt);
  DesktopControls::Of(engine()).RestoreDefaults();
  SetStatus(Translated("controls_restored"));
  Refresh();
}

// Leaves the bindings untouched and puts the hint back over any refusal still standing in the
// status line.
void ControlsWindowController::CancelWaiting() {
  SetWaiting(std::nullopt);
  SetStatus(Translated("controls_hint"));
}

KeyBindings::Result ControlsWindowController::TakeKey(const std::string& key) {
  if (!waiting_) return KeyBindings::Result::Unchanged;
  const DesktopAction action = *waiting_;
  // Rebind gets the address of holder to name the action that already has the key. It starts as
  // the action itself so the Taken message has a valid value to look up in any case.
  DesktopAction holder = action;
  KeyBindings::Result r = DesktopControls::Of(engine()).Rebind(action, key, &holder);
  const std::string shown = KeyBindings::DisplayName(key);
  switch (r) {
    case KeyBindings::Result::Done:
    // Unchanged is treated as success: the player gets the same message and click as for Done, and
    // the wait ends.
    case KeyBindings::Result::Unchanged:
      SetStatus(Filled(Translated("controls_changed"), Translated(InfoOf(action).term), shown));
      break;
    case KeyBindings::Result::Taken:
      SetStatus(Filled(Translated("controls_taken"), shown, Translated(InfoOf(holder).term)));
      break;
    case KeyBindings::Result::Reserved: SetStatus(Filled(Translated("controls_reserved"), shown)); break;
    case KeyBindings::Result::KeyOnly: SetStatus(Translated("controls_key_only")); break;
    // An unknown name leaves the status line, the labels and the wait as they were, and the code
    // after the switch is skipped.
    case KeyBindings::Result::Unknown: return r;  // keep waiting
  }
  if (r == KeyBindings::Result::Done || r == KeyBindings::Result::Unchanged) {
    if (engine::AudioManager* audio = engine::AudioManager::instance)
      audio->PlaySound2D(UIEventsManager::kDefaultClickSound);
    SetWaiting(std::nullopt);
  } else {
    Refresh();  // still waiting: the player tries another key
  }
  return r;
}

// Keyboard names are tried before mouse buttons, in the order KnownKeyNames gives them. When
// several go down in the same frame the first match wins and the others are ignored.
std::optional<std::string> ControlsWindowController::PressedKey() const {
  engine::Input* input = engine::Input::Of(engine());
  if (!input) return std::nullopt;
  for (const std::string& key : engine::Input::KnownKeyNames())
    if (input->GetKeyDown(key)) return key;
  static constexpr std::pair<int, const char*> kButtons[] = {
      {engine::kMouseLeft, "mouse left"}, {engine::kMouseRight, "mouse right"}, {engine::kMouseMiddle, "mouse middle"}};
  for (auto [button, name] : kButtons)
    if (input->GetMouseButtonDown(button)) return std::string(name);
  return std::nullopt;
}

void ControlsWindowController::Update() {
  // The base update runs outside a wait only, so its handling of input cannot compete with the key
  // that is being assigned.
  if (!waiting_) {
    MenuWindow::Update();
    return;
  }
  // Catches a window that is no longer open while a key is still awaited, and releases the focus
  // through SetWaiting.
  if (!isOpen()) {
    SetWaiting(std::nullopt);
    return;
  }
  engine::Input* input = engine::Input::Of(engine());
  // A row chosen in frame 500 has its first key read in frame 501. Without this the mouse button
  // or key that pressed the row could be taken as the new binding at once.
  if (!input || engine().clock().frameCount == waitingSince_) return;
  // The cancel inputs are tested before PressedKey, so from here they end the wait and do not
  // reach TakeKey as a binding.
  if (input->GetKeyDown(kCloseKey) || input->gamepads().GetButtonDown(engine::GamepadButton::B)) {
    CancelWaiting();
    return;
  }
  if (auto key = PressedKey()) TakeKey(*key);
}

void RegisterControlsTypes(engine::TypeRegistry& types) {
  types.RegisterRecord<ControlsRow>("ControlsRow");
  types.RegisterComponent<ControlsWindowController>("ControlsWindowController");
  types.RegisterRecord<HudDeviceButton>("HudDeviceButton");
  types.RegisterComponent<HudDeviceButtons>("HudDeviceButtons");
}

}  // namespace velorin
