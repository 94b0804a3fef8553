#pragma once
// The HUD's buttons for the device in the player's hands. A pad's buttons
// press the HUD's buttons while they are shown (A the interact button, B
// crouch, Y hide, X drop, the right trigger shoot, ...), so the HUD's rules
// of what may be done when hold for the pad too. Each button's badge (its
// child "Prompt") shows the picture of its pad button while a pad was used
// last, the key the player gave its action on the desktop path, and nothing
// with the touch controls.

#include <array>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/TypeRegistry.h"

namespace velorin {

struct HudDeviceButton {
  engine::Handle<engine::GameObject> button;  // a HUD button with a UIButtonBehaviour
  std::string pad;                            // a pad button ("a", "start", ...), "righttrigger" or "lefttrigger"
  std::string action;                         // the desktop action's id ("interact"), or empty
  std::string key;         // a key the game keeps for the button, shown when there is no action ("escape")
  bool pressByPad = true;  // false where another part reads the pad button (pause)

  static void Reflect(engine::TypeBuilder<HudDeviceButton>& t);
};

class HudDeviceButtons : public engine::Component {
 public:
  static constexpr const char* kPromptName = "Prompt";
  static constexpr const char* kPromptLabelName = "Key";

  const char* typeName() const override { return "HudDeviceButtons"; }

  std::vector<HudDeviceButton> buttons;
  // The keycap behind a key's name; a pad button's picture is "ui/pad_NAME.png".
  std::string keySprite = "ui/prompt_key.png";

  enum class Shown { None, Keys, Pad };
  Shown shown() const { return shown_; }
  static std::string PadSprite(const std::string& pad);

  static void Reflect(engine::TypeBuilder<HudDeviceButtons>& t);

  void Update() override;

 private:
  // What a button's badge is made from besides the device: its object and
  // the key it names. The badges are written again only when these or the
  // device change.
  struct Badge {
    const engine::GameObject* button = nullptr;
    std::string key;
    bool operator==(const Badge&) const = default;
  };

  bool PadPressed(const std::string& pad) const;
  void PressButtons();
  void ReadBadges(std::vector<Badge>& out);
  void ShowPrompts(Shown shown);

  std::array<bool, 2> triggerHeld_{};  // left, right, as of the last frame
  std::array<bool, 2> triggerDown_{};
  Shown shown_ = Shown::None;
  bool shownOnce_ = false;
  std::vector<Badge> badges_, badgesNow_;  // as shown, and as of this frame
};

}  // namespace velorin
