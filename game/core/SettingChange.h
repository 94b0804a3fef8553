#pragma once
// What the game manager tells when a setting is read (at start-up, with the
// stored value) or changed: which one, and the value it now has. Everything
// a setting changes (the renderer's quality, the audio buses, the look rig,
// the HUD) listens to this, so every setting reaches its target one way.

#include <variant>

#include "game/core/GameTypes.h"

namespace velorin {

struct SettingChange {
  std::variant<CheckBoxType, SliderType> type;
  int intValue = 0;      // checkbox settings
  float floatValue = 0;  // slider settings

  bool Is(CheckBoxType t) const {
    const auto* c = std::get_if<CheckBoxType>(&type);
    return c && *c == t;
  }
  bool Is(SliderType t) const {
    const auto* s = std::get_if<SliderType>(&type);
    return s && *s == t;
  }
};

}  // namespace velorin
