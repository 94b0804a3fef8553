#pragma once
// Keeps at most one of its toggles on; with allowSwitchOff false, clicking
// the toggle that is on leaves it on.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine::ui {

class Toggle;

class ToggleGroup final : public Component {
 public:
  const char* typeName() const override { return "ToggleGroup"; }

  bool allowSwitchOff = false;

  const std::vector<Handle<Toggle>>& toggles() const { return toggles_; }
  Toggle* ActiveToggle() const;

 private:
  friend class Toggle;
  void Add(Toggle* t);
  void Remove(Toggle* t);
  void TurnedOn(Toggle* t);

  std::vector<Handle<Toggle>> toggles_;
};

}  // namespace engine::ui
