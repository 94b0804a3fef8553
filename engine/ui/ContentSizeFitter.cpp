/*
 * Resizes the object's own rectangle along one axis to its minimum or preferred layout size,
 * leaving an unconstrained axis as it is.
 */
#include "engine/ui/ContentSizeFitter.h"

#include "engine/core/GameObject.h"

namespace engine::ui {

void ContentSizeFitter::Fit(Axis axis) {
  FitMode mode = axis == Axis::Horizontal ? horizontalFit : verticalFit;
  if (mode == FitMode::Unconstrained) return;
  RectTransform* rt = RectTransform::Of(gameObject());
  float s = mode == FitMode::MinSize ? LayoutUtility::GetMinSize(rt, axis) : LayoutUtility::GetPreferredSize(rt, axis);
  rt->SetSizeWithCurrentAnchors(axis, s);
}

}  // namespace engine::ui
