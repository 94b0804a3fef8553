/*
 * From Start on, a press of the Button on the same object runs the virtual OnClickUIButton, which
 * forwards to the UIEventsManager instance.
 */
#include "game/ui/UIButtonBehaviour.h"

#include "engine/ui/Button.h"
#include "game/ui/UIEventsManager.h"

namespace velorin {

void UIButtonBehaviour::Reflect(engine::TypeBuilder<UIButtonBehaviour>& t) {
  t.Field("eventName", &UIButtonBehaviour::eventName)
      .Field("itemRef", &UIButtonBehaviour::itemRef)
      .Field("soundName", &UIButtonBehaviour::soundName, std::string("click_button"));
}

engine::ui::Button* UIButtonBehaviour::button() const {
  return button_.get();
}

void UIButtonBehaviour::Start() {
  auto* b = GetComponent<engine::ui::Button>();
  if (!b) {
    LogWarning("El botón " + eventName + " no tiene Button");
    return;
  }
  button_ = b;
  // Also drops listeners other code added before this Start; an extra listener must be added after
  // it.
  b->onClick.RemoveAllListeners();
  // Captures a handle, not `this`, so a press after this component is gone does nothing.
  engine::Handle<UIButtonBehaviour> self(this);
  b->onClick.AddListener([self] {
    if (self) self->OnClickUIButton();
  });
}

void UIButtonBehaviour::OnClickUIButton() {
  if (!UIEventsManager::instance) {
    LogWarning("No hay UIEventsManager para el botón " + eventName);
    return;
  }
  UIEventsManager::instance->OnClickedUI(eventName, itemRef.get(), soundName);
}

}  // namespace velorin
