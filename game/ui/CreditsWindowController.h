#pragma once
// The credits window: the libraries, fonts and tools the game is made with,
// and their licences. Its text is the menu scene's.

#include "engine/core/TypeRegistry.h"
#include "game/ui/MenuWindow.h"

namespace velorin {

class CreditsWindowController : public MenuWindow {
 public:
  static inline CreditsWindowController* instance = nullptr;

  const char* typeName() const override { return "CreditsWindowController"; }

  static void Reflect(engine::TypeBuilder<CreditsWindowController>& t) { t.Base<MenuWindow>(); }

  void Awake() override { instance = this; }
  void OnDestroy() override {
    if (instance == this) instance = nullptr;
  }
  ~CreditsWindowController() override {
    if (instance == this) instance = nullptr;
  }
};

}  // namespace velorin
