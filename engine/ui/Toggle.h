#pragma once
// An on/off control. Its graphic (the tick) is shown while it is on. In a
// toggle group, turning one on turns the others off.

#include "engine/core/Signal.h"
#include "engine/ui/Selectable.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace engine::ui {

class ToggleGroup;

class Toggle : public Selectable, public IPointerClickHandler {
 public:
  const char* typeName() const override { return "Toggle"; }

  Handle<Graphic> graphic;
  Signal<bool> onValueChanged;

  bool isOn() const { return isOn_; }
  void SetIsOn(bool on) { Set(on, true); }
  void SetIsOnWithoutNotify(bool on) { Set(on, false); }
  ToggleGroup* group() const { return group_.get(); }
  void SetGroup(ToggleGroup* group);

  // Authored fields, isOn and group among them (see UITypes.cpp).
  static void Reflect(TypeBuilder<Toggle>& t);

  void OnPointerClick(PointerEventData& e) override;
  // A group set by a scene file learns of its toggle here.
  void Awake() override;
  void Start() override { ShowGraphic(); }
  void OnDestroy() override { SetGroup(nullptr); }

 private:
  void Set(bool on, bool notify);
  void ShowGraphic();

  bool isOn_ = false;
  Handle<ToggleGroup> group_;
};

}  // namespace engine::ui
