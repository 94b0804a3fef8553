#pragma once
// Children in a row (horizontal) or a column (vertical), `spacing` apart.
// With childControl{Width,Height} the group sets the children's sizes from
// their min/preferred/flexible sizes (shrinking towards the minimum when
// space is short, sharing spare room by flexibility); without, it only
// places them. childForceExpand{Width,Height} gives every child a
// flexibility of at least 1.

#include "engine/ui/LayoutGroup.h"

namespace engine::ui {

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
 public:
  float spacing = 0;
  bool childControlWidth = false;
  bool childControlHeight = false;
  bool childForceExpandWidth = true;
  bool childForceExpandHeight = true;
  bool reverseArrangement = false;

  virtual bool isVertical() const = 0;

  void CalculateLayoutInputHorizontal() override { CalcAlongAxis(Axis::Horizontal); }
  void CalculateLayoutInputVertical() override { CalcAlongAxis(Axis::Vertical); }
  void SetLayoutHorizontal() override { SetChildrenAlongAxis(Axis::Horizontal); }
  void SetLayoutVertical() override { SetChildrenAlongAxis(Axis::Vertical); }

 protected:
  void CalcAlongAxis(Axis axis);
  void SetChildrenAlongAxis(Axis axis);

 private:
  void GetChildSizes(const RectTransform* child, Axis axis, float& min, float& preferred, float& flexible) const;
};

class HorizontalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
 public:
  const char* typeName() const override { return "HorizontalLayoutGroup"; }
  bool isVertical() const override { return false; }
};

class VerticalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
 public:
  const char* typeName() const override { return "VerticalLayoutGroup"; }
  bool isVertical() const override { return true; }
};

}  // namespace engine::ui
