#pragma once
// The controls window, opened from the settings window: one row per desktop
// action with its key. Pressing a row waits for the next key or mouse
// button and gives it to the action; a key another action has, or one the
// game keeps, is refused with a line saying why, and the old key stays.
// Escape (or the pad's B) stops waiting. The restore button brings the
// default keys back. The map is kept by DesktopControls in the settings store.

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/TypeRegistry.h"
#include "game/core/KeyBindings.h"
#include "game/ui/MenuWindow.h"
#include "game/util/ManagerInstance.h"

namespace engine::ui {
class Text;
}

namespace velorin {

// One row: the action (its id in the stored map), its button and the label showing its key.
struct ControlsRow {
  std::string action;
  engine::Handle<engine::GameObject> button;
  engine::Handle<engine::ui::Text> keyText;

  static void Reflect(engine::TypeBuilder<ControlsRow>& t);
};

class ControlsWindowController : public MenuWindow, public ManagerInstance<ControlsWindowController> {
 public:
  const char* typeName() const override { return "ControlsWindowController"; }

  std::vector<ControlsRow> rows;
  engine::Handle<engine::ui::Text> statusText;

  void ShowWindow() override;
  void CloseWindow() override;
  // A row's button: wait for the key of its action.
  void OnClickRow(engine::GameObject* rowButton);
  void RestoreDefaults();
  // Gives the waited-for action this key (or mouse button) name; what the
  // player would press.
  KeyBindings::Result TakeKey(const std::string& key);
  void CancelWaiting();
  bool waiting() const { return waiting_.has_value(); }
  std::string status() const;

  static void Reflect(engine::TypeBuilder<ControlsWindowController>& t);

  void Awake() override { ClaimInstance(); }
  void Update() override;
  void OnDestroy() override;
  ~ControlsWindowController() override;

 private:
  void Refresh();
  void SetStatus(const std::string& text);
  void SetWaiting(std::optional<DesktopAction> action);
  // The key or mouse button pressed this frame, if any.
  std::optional<std::string> PressedKey() const;

  std::optional<DesktopAction> waiting_;
  std::int64_t waitingSince_ = 0;  // frame: the press that chose the row is not its key
};

// The controls window and the HUD's device buttons, with the registry.
void RegisterControlsTypes(engine::TypeRegistry& types);

}  // namespace velorin
