/*
 * Switches a toggle's state and keeps its group membership, graphic and listeners in step with it.
 */
#include "engine/ui/Toggle.h"

#include <algorithm>

#include "engine/ui/ToggleGroup.h"

namespace engine::ui {

void Toggle::SetGroup(ToggleGroup* g) {
  if (ToggleGroup* old = group_.get()) old->Remove(this);
  group_ = g;
  if (g) {
    g->Add(this);
    if (isOn_) g->TurnedOn(this);
  }
}

void Toggle::Awake() {
  Selectable::Awake();
  // A scene file sets the handle only; joining goes through SetGroup.
  if (ToggleGroup* g = group_.get()) {
    // Cleared so that SetGroup sees no old group to leave and only joins.
    group_ = {};
    SetGroup(g);
  }
}

void Toggle::OnPointerClick(PointerEventData&) {
  if (!isActiveAndEnabled() || !IsInteractable()) return;
  ToggleGroup* g = group_.get();
  if (isOn_ && g && !g->allowSwitchOff) return;
  SetIsOn(!isOn_);
}

void Toggle::Set(bool on, bool notify) {
  if (on == isOn_) return;
  isOn_ = on;
  // isOn_ is already set, and the group turns the others off before this toggle's own listeners
  // hear of the change.
  if (on)
    if (ToggleGroup* g = group_.get()) g->TurnedOn(this);
  ShowGraphic();
  if (notify) onValueChanged.Invoke(on);
}

void Toggle::ShowGraphic() {
  if (Graphic* g = graphic.get()) g->SetEnabled(isOn_);
}

}  // namespace engine::ui
