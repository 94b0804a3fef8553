#pragma once
// The language window: one button per language, each named in its own
// script; the chosen one is drawn in selectedColor.

#include "engine/core/Color.h"
#include "engine/core/TypeRegistry.h"
#include "game/ui/MenuWindow.h"

namespace velorin {

class LanguageWindowController : public MenuWindow {
 public:
  static inline LanguageWindowController* instance = nullptr;

  const char* typeName() const override { return "LanguageWindowController"; }

  engine::Color selectedColor = engine::Color::FromBytes(242, 180, 90);
  engine::Color unselectedColor = engine::Color::FromBytes(60, 50, 102);

  static void Reflect(engine::TypeBuilder<LanguageWindowController>& t) {
    t.Base<MenuWindow>()
        .Field("selectedColor", &LanguageWindowController::selectedColor)
        .Field("unselectedColor", &LanguageWindowController::unselectedColor);
  }

  void Awake() override { instance = this; }
  void OnDestroy() override {
    if (instance == this) instance = nullptr;
  }
  ~LanguageWindowController() override {
    if (instance == this) instance = nullptr;
  }
};

}  // namespace velorin
