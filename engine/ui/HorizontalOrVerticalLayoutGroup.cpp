/*
 * Measures and places children in a line. For each axis, CalcAlongAxis must run first: it stores
 * the group's minimum, preferred and flexible totals, padding included, and SetChildrenAlongAxis
 * reads them back to divide the real size. Both take each child's figures from GetChildSizes, so
 * the sums and the shares agree. The same two methods serve rows and columns, branching on whether
 * the axis runs along or across the line.
 */
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"

#include <algorithm>

namespace engine::ui {

void HorizontalOrVerticalLayoutGroup::GetChildSizes(const RectTransform* child, Axis axis, float& min, float& preferred,
                                                    float& flexible) const {
  const bool control = axis == Axis::Horizontal ? childControlWidth : childControlHeight;
  const bool expand = axis == Axis::Horizontal ? childForceExpandWidth : childForceExpandHeight;
  if (control) {
    min = LayoutUtility::GetMinSize(child, axis);
    preferred = LayoutUtility::GetPreferredSize(child, axis);
    flexible = LayoutUtility::GetFlexibleSize(child, axis);
  } else {
    // An uncontrolled child counts at its current size for both figures, so it never shrinks;
    // forced expansion can still give it a larger cell to sit in.
    min = preferred = child->size()[int(axis)];
    flexible = 0;
  }
  if (expand) flexible = std::max(flexible, 1.0f);
}

void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(Axis axis) {
  const float pad = axis == Axis::Horizontal ? padding.horizontal() : padding.vertical();
  const bool across = isVertical() != (axis == Axis::Vertical);  // the axis the children are not lined up on
  float totalMin = pad, totalPreferred = pad, totalFlexible = 0;
  const auto children = rectChildren();
  for (const RectTransform* child : children) {
    float min, preferred, flexible;
    GetChildSizes(child, axis, min, preferred, flexible);
    if (across) {
      // Across the line the children overlap in extent, so the largest one decides the total
      // instead of the sum.
      totalMin = std::max(min + pad, totalMin);
      totalPreferred = std::max(preferred + pad, totalPreferred);
      totalFlexible = std::max(flexible, totalFlexible);
    } else {
      totalMin += min + spacing;
      totalPreferred += preferred + spacing;
      totalFlexible += flexible;
    }
  }
  // The loop adds a gap after each child, one too many: three children of 10 with spacing 5 sum to
  // 45 and need 40.
  if (!across && !children.empty()) {
    totalMin -= spacing;
    totalPreferred -= spacing;
  }
  SetLayoutInputForAxis(totalMin, std::max(totalMin, totalPreferred), totalFlexible, axis);
}

void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(Axis axis) {
  const int a = int(axis);
  const float size = rectTransform()->size()[a];
  const bool control = axis == Axis::Horizontal ? childControlWidth : childControlHeight;
  const float alignment = AlignmentOnAxis(childAlignment, axis);
  const bool across = isVertical() != (axis == Axis::Vertical);
  const float inner = size - (axis == Axis::Horizontal ? padding.horizontal() : padding.vertical());
  auto children = rectChildren();
  if (reverseArrangement) std::reverse(children.begin(), children.end());

  if (across) {
    for (RectTransform* child : children) {
      float min, preferred, flexible;
      GetChildSizes(child, axis, min, preferred, flexible);
      // With size 110, inner 100, minimum 20 and preferred 60, a rigid child gets 60 and a
      // flexible one 100. The minimum wins even when it overflows the padding.
      float required = std::clamp(inner, min, flexible > 0 ? std::max(min, size) : preferred);
      float start = GetStartOffset(axis, required);
      if (control) {
        SetChildAlongAxis(child, axis, start, required);
      } else {
        float inCell = (required - child->size()[a]) * alignment;
        SetChildPositionAlongAxis(child, axis, start + inCell);
      }
    }
    return;
  }

  float pos = axis == Axis::Horizontal ? padding.left : padding.top;
  float flexibleShare = 0;
  const float surplus = size - GetTotalPreferredSize(axis);
  if (surplus > 0) {
    // Spare room goes either to alignment or to flexible children. Padding comes off the total
    // here because GetStartOffset adds it again.
    if (GetTotalFlexibleSize(axis) == 0)
      pos = GetStartOffset(
          axis, GetTotalPreferredSize(axis) - (axis == Axis::Horizontal ? padding.horizontal() : padding.vertical()));
    else
      flexibleShare = surplus / GetTotalFlexibleSize(axis);
  }
  float minToPreferred = 0;
  // Guards the division by zero. Size 100 between totals 60 and 140 gives 0.5, so a child of 20 to
  // 60 becomes 40.
  if (GetTotalMinSize(axis) != GetTotalPreferredSize(axis))
    minToPreferred =
        math::Clamp01((size - GetTotalMinSize(axis)) / (GetTotalPreferredSize(axis) - GetTotalMinSize(axis)));
  for (RectTransform* child : children) {
    float min, preferred, flexible;
    GetChildSizes(child, axis, min, preferred, flexible);
    float childSize = min + (preferred - min) * minToPreferred + flexible * flexibleShare;
    if (control) {
      SetChildAlongAxis(child, axis, pos, childSize);
    } else {
      // The child keeps its size and is aligned inside its cell: a 50 wide child centred in 80
      // moves by 15.
      float inCell = (childSize - child->size()[a]) * alignment;
      SetChildPositionAlongAxis(child, axis, pos + inCell);
    }
    pos += childSize + spacing;
  }
}

}  // namespace engine::ui
