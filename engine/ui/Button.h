#pragma once
// A button: a click (press and release over it) while it is interactable
// calls the onClick listeners.

#include "engine/core/Signal.h"
#include "engine/ui/Selectable.h"

namespace engine::ui {

class Button : public Selectable, public IPointerClickHandler {
 public:
  const char* typeName() const override { return "Button"; }

  Signal<> onClick;

  void OnPointerClick(PointerEventData& e) override;
  // A click from code (keyboard shortcuts), with the same rules.
  void Press();
};

}  // namespace engine::ui
