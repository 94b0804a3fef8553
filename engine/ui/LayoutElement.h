#pragma once
// Overrides the layout sizes an object's own graphics and groups report
// (priority 1 beats their 0); ignoreLayout takes the object out of its
// parent group's layout altogether.

#include "engine/core/Component.h"
#include "engine/ui/Layout.h"

namespace engine::ui {

class LayoutElement final : public Component, public ILayoutElement {
 public:
  const char* typeName() const override { return "LayoutElement"; }

  bool ignoreLayout = false;
  float minWidthValue = -1, minHeightValue = -1;
  float preferredWidthValue = -1, preferredHeightValue = -1;
  float flexibleWidthValue = -1, flexibleHeightValue = -1;
  int priority = 1;

  float minWidth() const override { return minWidthValue; }
  float preferredWidth() const override { return preferredWidthValue; }
  float flexibleWidth() const override { return flexibleWidthValue; }
  float minHeight() const override { return minHeightValue; }
  float preferredHeight() const override { return preferredHeightValue; }
  float flexibleHeight() const override { return flexibleHeightValue; }
  int layoutPriority() const override { return priority; }
};

}  // namespace engine::ui
