#pragma once
// Clips the element and everything below it to its rectangle (the viewport
// of a scroll list). Pointers outside the rectangle do not reach what it
// clips. Clipping is by the screen-space bounds, so keep masks unrotated.

#include "engine/core/Component.h"

namespace engine::ui {

class RectMask final : public Component {
 public:
  const char* typeName() const override { return "RectMask"; }
};

}  // namespace engine::ui
