#pragma once
// Base of the layout groups: padding, the alignment of the children inside
// the padded area, the totals this group reports to its own parent, and
// the placing of a child along an axis.

#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/Layout.h"

namespace engine::ui {

struct RectOffset {
  float left = 0, right = 0, top = 0, bottom = 0;
  float horizontal() const { return left + right; }
  float vertical() const { return top + bottom; }
};

// Where children sit in spare room (y down: Upper is the top).
enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight,
};
float AlignmentOnAxis(TextAnchor anchor, Axis axis);  // 0, 0.5 or 1

class LayoutGroup : public Component, public ILayoutElement, public ILayoutController {
 public:
  RectOffset padding;
  TextAnchor childAlignment = TextAnchor::UpperLeft;

  float minWidth() const override { return total_[0][0]; }
  float preferredWidth() const override { return total_[0][1]; }
  float flexibleWidth() const override { return total_[0][2]; }
  float minHeight() const override { return total_[1][0]; }
  float preferredHeight() const override { return total_[1][1]; }
  float flexibleHeight() const override { return total_[1][2]; }

  RectTransform* rectTransform() const { return RectTransform::Of(gameObject()); }
  // The children this group arranges, in sibling order.
  std::vector<RectTransform*> rectChildren() const;

  void Awake() override { RectTransform::Of(gameObject()); }

 protected:
  void SetLayoutInputForAxis(float min, float preferred, float flexible, Axis axis);
  float GetTotalMinSize(Axis axis) const { return total_[int(axis)][0]; }
  float GetTotalPreferredSize(Axis axis) const { return total_[int(axis)][1]; }
  float GetTotalFlexibleSize(Axis axis) const { return total_[int(axis)][2]; }
  // The offset from this rect's start edge at which content of that size begins.
  float GetStartOffset(Axis axis, float requiredSpaceWithoutPadding) const;
  // Anchors the child to this rect's top left on the axis and places it.
  static void SetChildAlongAxis(RectTransform* child, Axis axis, float pos, float size);
  static void SetChildPositionAlongAxis(RectTransform* child, Axis axis, float pos);

 private:
  float total_[2][3] = {{0, 0, 0}, {0, 0, 0}};
};

}  // namespace engine::ui
