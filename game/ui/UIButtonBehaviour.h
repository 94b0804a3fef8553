#pragma once
// Wires the button on the same object to the router: a press sends this
// component's event key, object and click sound to UIEventsManager.
// Subclasses add to a press by overriding OnClickUIButton.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/TypeRegistry.h"

namespace engine::ui {
class Button;
}

namespace velorin {

class UIButtonBehaviour : public engine::Component {
 public:
  const char* typeName() const override { return "UIButtonBehaviour"; }

  std::string eventName;
  engine::Handle<engine::GameObject> itemRef;  // passed with the key ("mapselection_clickitem")
  std::string soundName = "click_button";      // empty: a silent press

  virtual void OnClickUIButton();

  // The button this behaviour listens to, once Start found it.
  engine::ui::Button* button() const;

  static void Reflect(engine::TypeBuilder<UIButtonBehaviour>& t);

  void Start() override;

 private:
  engine::Handle<engine::ui::Button> button_;
};

}  // namespace velorin
