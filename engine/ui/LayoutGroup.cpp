/*
 * Shared arithmetic for layout groups: which children count, where content starts, and how a
 * child's rectangle is written. Derived groups store their totals here, and the layout element
 * getters report them to the parent.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/core/GameObject.h"

namespace engine::ui {

float AlignmentOnAxis(TextAnchor anchor, Axis axis) {
  int i = int(anchor);
  // The anchors are listed row by row, three to a row: MiddleRight is 5, so column 2 gives 1 and
  // row 1 gives 0.5.
  int step = axis == Axis::Horizontal ? i % 3 : i / 3;
  return float(step) * 0.5f;
}

std::vector<RectTransform*> LayoutGroup::rectChildren() const {
  std::vector<RectTransform*> out;
  for (Transform* t : transform()->children()) {
    auto* rt = RectTransform::Find(t->gameObject());
    if (rt && LayoutUtility::TakesPartInLayout(rt)) out.push_back(rt);
  }
  return out;
}

void LayoutGroup::SetLayoutInputForAxis(float min, float preferred, float flexible, Axis axis) {
  total_[int(axis)][0] = min;
  total_[int(axis)][1] = preferred;
  total_[int(axis)][2] = flexible;
}

float LayoutGroup::GetStartOffset(Axis axis, float requiredSpaceWithoutPadding) const {
  float padded = requiredSpaceWithoutPadding + (axis == Axis::Horizontal ? padding.horizontal() : padding.vertical());
  float available = rectTransform()->size()[int(axis)];
  float surplus = available - padded;
  float start = axis == Axis::Horizontal ? padding.left : padding.top;
  // When content is too large the surplus is negative, so centred content overflows both sides
  // equally.
  return start + surplus * AlignmentOnAxis(childAlignment, axis);
}

void LayoutGroup::SetChildAlongAxis(RectTransform* child, Axis axis, float pos, float size) {
  int i = int(axis);
  Vec2 min = child->anchorMin(), max = child->anchorMax(), delta = child->sizeDelta(), at = child->anchoredPosition();
  min[i] = max[i] = 0;
  delta[i] = size;
  // The position is that of the pivot: pos 10, size 40 and pivot 0.5 give 30.
  at[i] = pos + size * child->pivot()[i];
  child->SetAnchors(min, max);
  child->SetSizeDelta(delta);
  child->SetAnchoredPosition(at);
}

void LayoutGroup::SetChildPositionAlongAxis(RectTransform* child, Axis axis, float pos) {
  SetChildAlongAxis(child, axis, pos, child->size()[int(axis)]);
}

}  // namespace engine::ui
