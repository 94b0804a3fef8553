#pragma once
// The credits window: the libraries, fonts and tools the game is made with,
// and their licences. Its text is the menu scene's.

#include "engine/core/TypeRegistry.h"
#include "game/ui/MenuWindow.h"
#include "game/util/ManagerInstance.h"

namespace velorin {

class CreditsWindowController : public MenuWindow, public ManagerInstance<CreditsWindowController> {
 public:
  const char* typeName() const override { return "CreditsWindowController"; }

  static void Reflect(engine::TypeBuilder<CreditsWindowController>& t) { t.Base<MenuWindow>(); }

  void Awake() override { ClaimInstance(); }
  void OnDestroy() override { ReleaseInstance(); }
  ~CreditsWindowController() override { ReleaseInstance(); }
};

}  // namespace velorin
