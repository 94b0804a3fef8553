#pragma once
// A checkbox of the settings window bound to one stored integer setting: it
// reads the setting whenever it appears and writes it when pressed. The
// checkboxes of the scene with the same type form a radio group (one per
// graphics quality level, one per language): pressing one writes its own
// value and clears the others, so exactly one is ticked.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/TypeRegistry.h"
#include "game/core/GameTypes.h"

namespace engine::ui {
class Button;
}

namespace velorin {

class CustomCheckboxBehaviour : public engine::Component {
 public:
  static constexpr const char* kSwitchSound = "click_switch";

  const char* typeName() const override { return "CustomCheckboxBehaviour"; }

  CheckBoxType checkBoxType = CheckBoxType::TUTORIAL;
  int enabledValue = 1;  // the value this checkbox stands for
  bool isEnabled = false;
  engine::Handle<engine::GameObject> checkGraphic;  // the tick mark
  std::vector<engine::Handle<CustomCheckboxBehaviour>> otherChecks;
  engine::Handle<engine::ui::Button> btn;

  bool isMultipleCheck() const { return !otherChecks.empty(); }

  void Initialize();
  void Refresh();
  void UpdateEvents();
  void OnSelect();
  void OnUnselect();
  virtual void UpdateGraphics();

  static void Reflect(engine::TypeBuilder<CustomCheckboxBehaviour>& t);

  // The first time it appears (its window opening), so the frame that shows
  // the window already shows the stored value.
  void OnEnable() override {
    if (initialized_)
      Refresh();
    else
      Initialize();
  }

 private:
  bool initialized_ = false;
};

// A language of the language window: its own image shows the choice in the
// window's selected and unselected colours instead of a tick.
class LanguageCheckBoxBehaviour : public CustomCheckboxBehaviour {
 public:
  const char* typeName() const override { return "LanguageCheckBoxBehaviour"; }
  void UpdateGraphics() override;
  static void Reflect(engine::TypeBuilder<LanguageCheckBoxBehaviour>& t) { t.Base<CustomCheckboxBehaviour>(); }
};

}  // namespace velorin
