#pragma once
// Pointer events and the handler interfaces a UI component implements to
// receive them. The event system sends each event to the topmost element
// under the pointer, or to the nearest parent of it that handles the event.

#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace engine::ui {

struct PointerEventData {
  int pointerId = 0;  // a touch id, or kMousePointer
  Vec2 position{0};   // screen pixels, y down
  Vec2 delta{0};      // since the last event of this pointer
  Vec2 pressPosition{0};
  Vec2 scrollDelta{0};
  Handle<GameObject> hit;           // the topmost raycast target at the press
  Handle<GameObject> pointerPress;  // receives up and click
  Handle<GameObject> pointerDrag;   // receives the drag events
  bool eligibleForClick = false;
  bool dragging = false;
  // A control may turn this off when a drag could start (sliders follow the
  // finger at once; lists wait for a real drag so a tap stays a tap).
  bool useDragThreshold = true;
};

inline constexpr int kMousePointer = -1;

class IPointerDownHandler {
 public:
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(PointerEventData& e) = 0;
};
class IPointerUpHandler {
 public:
  virtual ~IPointerUpHandler() = default;
  virtual void OnPointerUp(PointerEventData& e) = 0;
};
class IPointerClickHandler {
 public:
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick(PointerEventData& e) = 0;
};
class IInitializePotentialDragHandler {
 public:
  virtual ~IInitializePotentialDragHandler() = default;
  virtual void OnInitializePotentialDrag(PointerEventData& e) = 0;
};
class IBeginDragHandler {
 public:
  virtual ~IBeginDragHandler() = default;
  virtual void OnBeginDrag(PointerEventData& e) = 0;
};
class IDragHandler {
 public:
  virtual ~IDragHandler() = default;
  virtual void OnDrag(PointerEventData& e) = 0;
};
class IEndDragHandler {
 public:
  virtual ~IEndDragHandler() = default;
  virtual void OnEndDrag(PointerEventData& e) = 0;
};
class IScrollHandler {
 public:
  virtual ~IScrollHandler() = default;
  virtual void OnScroll(PointerEventData& e) = 0;
};

}  // namespace engine::ui
