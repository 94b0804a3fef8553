#include "engine/ui/PointerInput.h"

#include "engine/ui/EventSystem.h"

namespace engine::ui {

void FeedPointers(const Input& input, EventSystem& events) {
  const bool mousePoints = !input.mouseActsAsTouch && !input.cursorLocked();
  events.SetHoverPoint(mousePoints ? std::optional<Vec2>(input.mousePosition()) : std::nullopt);
  // A locked cursor looks around; it points at nothing (a press begun before
  // the lock still ends).
  const Vec2 at = input.mousePosition();
  if (mousePoints) {
    // A press and a release within one frame still make a click.
    if (input.GetMouseButtonDown(kMouseLeft)) events.InjectPointerDown(kMousePointerId, at);
    if (input.GetMouseButton(kMouseLeft) && input.mouseDelta() != Vec2(0))
      events.InjectPointerMove(kMousePointerId, at);
    if (input.mouseScrollDelta() != Vec2(0)) events.InjectScroll(at, input.mouseScrollDelta());
  }
  if (!input.mouseActsAsTouch && input.GetMouseButtonUp(kMouseLeft)) events.InjectPointerUp(kMousePointerId, at);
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
