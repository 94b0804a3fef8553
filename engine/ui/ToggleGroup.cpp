/*
 * Holds a group's toggles as handles and switches the others off when one turns on.
 */
#include "engine/ui/ToggleGroup.h"

#include <algorithm>

#include "engine/ui/Toggle.h"

namespace engine::ui {

Toggle* ToggleGroup::ActiveToggle() const {
  for (auto& h : toggles_)
    if (Toggle* t = h.get(); t && t->isOn()) return t;
  return nullptr;
}

void ToggleGroup::Add(Toggle* t) {
  for (auto& h : toggles_)
    if (h.get() == t) return;
  toggles_.emplace_back(t);
}

void ToggleGroup::Remove(Toggle* t) {
  toggles_.erase(
      std::remove_if(toggles_.begin(), toggles_.end(), [t](const Handle<Toggle>& h) { return !h || h.get() == t; }),
      toggles_.end());
}

void ToggleGroup::TurnedOn(Toggle* on) {
  // Loops over a copy because SetIsOn(false) invokes listeners, which may join or leave the group
  // and change toggles_ meanwhile.
  auto copy = toggles_;
  for (auto& h : copy)
    if (Toggle* t = h.get(); t && t != on && t->isOn()) t->SetIsOn(false);
}

}  // namespace engine::ui
