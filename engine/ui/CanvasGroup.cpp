/*
 * Changes the two group flags that affect pointers, touching the layout only on a real change, and
 * decides whether a control may be used by walking from its object up through its parents' groups.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiRevision.h"

namespace engine::ui {

void CanvasGroup::SetBlocksRaycasts(bool on) {
  if (blocksRaycasts_ == on) return;
  blocksRaycasts_ = on;
  TouchLayout();
}

void CanvasGroup::SetIgnoreParentGroups(bool on) {
  if (ignoreParentGroups_ == on) return;
  ignoreParentGroups_ = on;
  TouchLayout();
}

bool CanvasGroup::AllowsInteraction(const GameObject* object) {
  for (const Transform* t = object ? object->transform() : nullptr; t; t = t->parent()) {
    RectTransform* rt = RectTransform::Find(t->gameObject());
    if (!rt) continue;
    // Acts only after this object's other groups are checked, so one of them can still refuse.
    bool stop = false;
    for (CanvasGroup* g : rt->parts().groups) {
      if (!g->enabled() || g->destroying()) continue;
      if (!g->interactable) return false;
      if (g->ignoreParentGroups()) stop = true;
    }
    if (stop) break;
  }
  return true;
}

}  // namespace engine::ui
