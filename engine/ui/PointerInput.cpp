#include "engine/ui/PointerInput.h"

#include "engine/ui/EventSystem.h"

namespace engine::ui {

void FeedPointers(const Input& input, EventSystem& events) {
  if (!input.mouseActsAsTouch) {
    const Vec2 at = input.mousePosition();
    // A press and a release within one frame still make a click.
    if (input.GetMouseButtonDown(kMouseLeft)) events.InjectPointerDown(kMousePointerId, at);
    if (input.GetMouseButton(kMouseLeft) && input.mouseDelta() != Vec2(0))
      events.InjectPointerMove(kMousePointerId, at);
    if (input.GetMouseButtonUp(kMouseLeft)) events.InjectPointerUp(kMousePointerId, at);
    if (input.mouseScrollDelta() != Vec2(0)) events.InjectScroll(at, input.mouseScrollDelta());
  }
  for (const Touch& t : input.touches()) {
    switch (t.phase) {
      case TouchPhase::Began: events.InjectPointerDown(t.fingerId, t.position); break;
      case TouchPhase::Moved: events.InjectPointerMove(t.fingerId, t.position); break;
      case TouchPhase::Ended: events.InjectPointerUp(t.fingerId, t.position); break;
      case TouchPhase::Canceled: events.InjectPointerCancel(t.fingerId); break;
      case TouchPhase::Stationary: break;
    }
  }
}

}  // namespace engine::ui
