/*
 * Turns gamepad presses into presses of on-screen buttons and keeps each button's prompt badge
 * matched to the device used last. Update handles presses first, then picks pad, key or no badges
 * from the input system's last device. It gathers the current keys into a scratch list and
 * rewrites the badges only when that list or the device differs from what is shown. Trigger state
 * carries over between frames, so one long pull counts as a single press.
 */
#include "game/ui/HudDeviceButtons.h"

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/SpriteLibrary.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "game/core/DesktopControls.h"
#include "game/ui/UIButtonBehaviour.h"

namespace velorin {
namespace {

// A trigger pulled this far counts as a press.
constexpr float kTriggerPress = 0.5f;

}  // namespace

void HudDeviceButton::Reflect(engine::TypeBuilder<HudDeviceButton>& t) {
  t.Field("button", &HudDeviceButton::button)
      .Field("pad", &HudDeviceButton::pad)
      .Field("action", &HudDeviceButton::action)
      .Field("key", &HudDeviceButton::key)
      .Field("pressByPad", &HudDeviceButton::pressByPad, true);
}

void HudDeviceButtons::Reflect(engine::TypeBuilder<HudDeviceButtons>& t) {
  t.Field("buttons", &HudDeviceButtons::buttons)
      .Field("keySprite", &HudDeviceButtons::keySprite, std::string("ui/prompt_key.png"));
}

std::string HudDeviceButtons::PadSprite(const std::string& pad) {
  return "ui/pad_" + pad + ".png";
}

// Triggers answer from the edges PressButtons worked out earlier in the same frame, so this must
// run after that step. Other names go to the gamepads, and one that matches no pad button counts
// as not pressed.
bool HudDeviceButtons::PadPressed(const std::string& pad) const {
  if (pad == "lefttrigger") return triggerDown_[0];
  if (pad == "righttrigger") return triggerDown_[1];
  engine::Input* input = engine::Input::Of(engine());
  auto button = engine::GamepadButtonNamed(pad);
  return input && button && input->gamepads().GetButtonDown(*button);
}

void HudDeviceButtons::PressButtons() {
  engine::Input* input = engine::Input::Of(engine());
  if (!input) return;
  for (int i = 0; i < 2; ++i) {
    // Both triggers are sampled before the pause and focus checks below, so one pulled during a
    // pause and still held afterwards does not fire on resuming. Readings of 0.3, 0.6 and 0.8 give
    // a press only at 0.6.
    bool held = input->gamepads().GetTrigger(i == 1) >= kTriggerPress;
    triggerDown_[std::size_t(i)] = held && !triggerHeld_[std::size_t(i)];
    triggerHeld_[std::size_t(i)] = held;
  }
  // Paused, or a window holding the focus: the pad is the window's.
  if (engine::Time::timeScale() <= 0) return;
  if (auto* ui = engine().GetSystem<engine::ui::UISystem>(); ui && ui->focus().focused()) return;
  std::vector<std::string> done;  // one press per pad button, for the first of its buttons shown
  for (const HudDeviceButton& b : buttons) {
    if (!b.pressByPad || !b.button || !b.button->activeInHierarchy() || !PadPressed(b.pad)) continue;
    if (std::find(done.begin(), done.end(), b.pad) != done.end()) continue;
    auto* button = b.button->GetComponent<engine::ui::Button>();
    if (!button || !button->IsInteractable()) continue;
    // Recorded only once a usable button is found, so a disabled one leaves the press to the next
    // entry with the same pad name. Recording also stops a button that this press reveals from
    // firing in the same pass.
    done.push_back(b.pad);
    button->Press();
  }
}

void HudDeviceButtons::ReadBadges(std::vector<Badge>& out) {
  const KeyBindings& keys = DesktopControls::Of(engine()).bindings();
  out.resize(buttons.size());
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    const HudDeviceButton& b = buttons[i];
    // An action's current binding wins over the fixed key, which serves only when the name yields
    // no action.
    auto action = DesktopActionNamed(b.action);
    out[i].button = b.button.get();
    out[i].key = action ? keys.KeyOf(*action) : b.key;
  }
}

void HudDeviceButtons::ShowPrompts(Shown shown) {
  engine::ui::SpriteLibrary& sprites = engine::ui::SpriteLibrary::Get(engine());
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    const HudDeviceButton& b = buttons[i];
    engine::Transform* prompt = b.button ? b.button->transform()->Find(kPromptName) : nullptr;
    if (!prompt) continue;
    const std::string& key = badges_[i].key;
    bool visible = shown == Shown::Pad ? !b.pad.empty() : shown == Shown::Keys && !key.empty();
    prompt->gameObject()->SetActive(visible);
    if (!visible) continue;
    if (auto* image = prompt->gameObject()->GetComponent<engine::ui::Image>())
      image->sprite = sprites.Load(shown == Shown::Pad ? PadSprite(b.pad) : keySprite);
    if (engine::Transform* label = prompt->Find(kPromptLabelName)) {
      label->gameObject()->SetActive(shown == Shown::Keys);
      if (auto* text = label->gameObject()->GetComponent<engine::ui::Text>(); text && shown == Shown::Keys)
        text->SetText(KeyBindings::DisplayName(key));
    }
  }
}

void HudDeviceButtons::Update() {
  PressButtons();
  engine::Input* input = engine::Input::Of(engine());
  Shown want = Shown::None;
  if (input) {
    engine::InputDevice device = input->lastDevice();
    if (device == engine::InputDevice::Gamepad)
      want = Shown::Pad;
    else if (device != engine::InputDevice::Touch && !input->mouseActsAsTouch)
      want = Shown::Keys;  // the desktop path: the touch controls make the mouse a finger
  }
  // Read every frame, so a rebound key or a button made anew shows at once.
  ReadBadges(badgesNow_);
  if (want != shown_ || !shownOnce_ || badgesNow_ != badges_) {
    shown_ = want;
    shownOnce_ = true;
    // Swapped before ShowPrompts, which reads badges_; the old list becomes the scratch space that
    // ReadBadges overwrites next frame.
    badges_.swap(badgesNow_);
    ShowPrompts(want);
  }
}

}  // namespace velorin
