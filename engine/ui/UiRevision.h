#pragma once
// What the interface's layout and pointer targets were made from, as a few
// counters: when none moved, a raycast at the same point hits what it hit
// before and every rectangle is where it was, so pointer, focus and layout
// results can be kept instead of walking the canvases again.

namespace engine {
class Screen;
}

namespace engine::ui {

struct UiRevision {
  unsigned layout = 0;      // rectangles, raycast targets, canvas groups and canvases set (TouchLayout)
  unsigned transforms = 0;  // scale, rotation, parent or sibling order of an interface transform
  unsigned objects = 0;     // active and enabled states, components added or removed, anywhere
  int screenWidth = 0;
  int screenHeight = 0;
  bool operator==(const UiRevision&) const = default;
};

// Called by every setter of something a layout or a raycast reads.
void TouchLayout();
UiRevision CurrentRevision(const Screen& screen);

}  // namespace engine::ui
