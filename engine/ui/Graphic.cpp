/*
 * Finds the graphic's rectangle through a cached handle, looked up again when empty or being
 * destroyed, and calls TouchLayout when the raycast flag really changes.
 */
#include "engine/ui/Graphic.h"

#include "engine/ui/RectTransform.h"
#include "engine/ui/UiRevision.h"

namespace engine::ui {

RectTransform* Graphic::rectTransform() const {
  if (RectTransform* rt = rect_.get(); rt && !rt->destroying()) return rt;
  rect_ = RectTransform::Of(gameObject());
  return rect_.get();
}

void Graphic::SetRaycastTarget(bool on) {
  if (raycastTarget_ == on) return;
  raycastTarget_ = on;
  TouchLayout();
}

void Graphic::Awake() {
  RectTransform::Of(gameObject());
}

}  // namespace engine::ui
