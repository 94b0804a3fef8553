#pragma once
// The language window: one button per language, each named in its own
// script; the chosen one is drawn in selectedColor.

#include "engine/core/Color.h"
#include "engine/core/TypeRegistry.h"
#include "game/ui/MenuWindow.h"
#include "game/util/ManagerInstance.h"

namespace velorin {

class LanguageWindowController : public MenuWindow, public ManagerInstance<LanguageWindowController> {
 public:
  const char* typeName() const override { return "LanguageWindowController"; }

  engine::Color selectedColor = engine::Color::FromBytes(242, 180, 90);
  engine::Color unselectedColor = engine::Color::FromBytes(60, 50, 102);

  static void Reflect(engine::TypeBuilder<LanguageWindowController>& t) {
    t.Base<MenuWindow>()
        .Field("selectedColor", &LanguageWindowController::selectedColor)
        .Field("unselectedColor", &LanguageWindowController::unselectedColor);
  }

  void Awake() override { ClaimInstance(); }
  void OnDestroy() override { ReleaseInstance(); }
  ~LanguageWindowController() override { ReleaseInstance(); }
};

}  // namespace velorin
