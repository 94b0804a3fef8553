#pragma once
// Runs a full layout pass (see Layout.h) over a hierarchy.

namespace engine::ui {

class RectTransform;

namespace LayoutRebuilder {
void Rebuild(RectTransform* root);
}

}  // namespace engine::ui
