#pragma once
// Opacity and input gating for a subtree. Alpha multiplies down the
// hierarchy; blocksRaycasts false lets pointers pass through the subtree's
// graphics; interactable false disables every control below. A group with
// ignoreParentGroups starts afresh instead of combining with groups above.
//
// A transparent group that blocks raycasts still catches pointers, which is
// how a fading black screen keeps the player's taps off the menu below.

#include "engine/core/Component.h"

namespace engine::ui {

class CanvasGroup final : public Component {
 public:
  const char* typeName() const override { return "CanvasGroup"; }

  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
  bool ignoreParentGroups = false;

  // Whether the groups at and above `object` let its controls be used.
  static bool AllowsInteraction(const GameObject* object);
};

}  // namespace engine::ui
