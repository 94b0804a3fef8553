#pragma once
// Opacity and input gating for a subtree. Alpha multiplies down the
// hierarchy; blocksRaycasts false lets pointers pass through the subtree's
// graphics; interactable false disables every control below. A group with
// ignoreParentGroups starts afresh instead of combining with groups above.
//
// A transparent group that blocks raycasts still catches pointers, which is
// how a fading black screen keeps the player's taps off the menu below.

#include "engine/core/Component.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace engine::ui {

class CanvasGroup final : public Component {
 public:
  const char* typeName() const override { return "CanvasGroup"; }

  float alpha = 1;
  bool interactable = true;
  // What pointers see; a change bumps the interface's revision.
  bool blocksRaycasts() const { return blocksRaycasts_; }
  bool ignoreParentGroups() const { return ignoreParentGroups_; }
  void SetBlocksRaycasts(bool on);
  void SetIgnoreParentGroups(bool on);

  // Whether the groups at and above `object` let its controls be used.
  static bool AllowsInteraction(const GameObject* object);
  static void Reflect(TypeBuilder<CanvasGroup>& t);

 private:
  bool blocksRaycasts_ = true;
  bool ignoreParentGroups_ = false;
};

}  // namespace engine::ui
