#pragma once
// Sizes its own rectangle to the minimum or preferred size of what is on
// it (a layout group's content, a label's text), per axis.

#include "engine/core/Component.h"
#include "engine/ui/Layout.h"

namespace engine::ui {

enum class FitMode { Unconstrained, MinSize, PreferredSize };

class ContentSizeFitter final : public Component, public ILayoutSelfController {
 public:
  const char* typeName() const override { return "ContentSizeFitter"; }

  FitMode horizontalFit = FitMode::Unconstrained;
  FitMode verticalFit = FitMode::Unconstrained;

  void SetLayoutHorizontal() override { Fit(Axis::Horizontal); }
  void SetLayoutVertical() override { Fit(Axis::Vertical); }
  void Awake() override { RectTransform::Of(gameObject()); }

 private:
  void Fit(Axis axis);
};

}  // namespace engine::ui
