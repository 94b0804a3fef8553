#pragma once
// Routes pointers to UI elements. Every pointer (the mouse, each touch) is
// tracked on its own, so one thumb can hold the joystick while the other
// drags the view. Pointer input arrives through the injection calls below
// (the platform's input and tests use the same ones); it is queued and
// handled in the UI system's Update, in arrival order.
//
// Per pointer: down goes to the topmost element's nearest down handler (or
// click handler); moving past dragThreshold begins a drag on the nearest
// drag handler, which then takes the pointer (a press on a button inside a
// list turns into a scroll and the button gets no click); up goes to the
// pressed element, and a click follows when the pointer is released over
// the same element it pressed.

#include <map>
#include <optional>
#include <vector>

#include "engine/ui/PointerEvents.h"
#include "engine/ui/UiRevision.h"

namespace engine::ui {

class Canvas;
class Graphic;
class UISystem;

struct RaycastResult {
  GameObject* object = nullptr;
  Graphic* graphic = nullptr;
  Canvas* canvas = nullptr;
};

class EventSystem {
 public:
  explicit EventSystem(UISystem& ui) : ui_(ui) {}

  bool enabled = true;
  float dragThreshold = 10;  // pixels

  void InjectPointerDown(int pointerId, Vec2 screenPosition);
  void InjectPointerMove(int pointerId, Vec2 screenPosition);
  void InjectPointerUp(int pointerId, Vec2 screenPosition);
  // The platform took the pointer away (a touch cancelled): up without a click.
  void InjectPointerCancel(int pointerId);
  void InjectScroll(Vec2 screenPosition, Vec2 delta);

  // Handles everything queued (the UI system calls this once a frame).
  void ProcessQueued();
  std::size_t queuedCount() const { return queue_.size(); }

  // Every raycast target under a screen point, topmost first.
  std::vector<RaycastResult> RaycastAll(Vec2 screenPosition) const;
  GameObject* RaycastTopmost(Vec2 screenPosition) const;
  bool IsPointerOverUI(Vec2 screenPosition) const { return RaycastTopmost(screenPosition) != nullptr; }
  // The mouse's position while it points (no touch mode, no locked cursor),
  // or none; the UI system sets it once a frame. hovered() is the topmost
  // raycast target under it then.
  void SetHoverPoint(std::optional<Vec2> screenPosition);
  GameObject* hovered() const { return hovered_.get(); }
  // Whether the mouse hovers over the object or one of its children.
  bool IsHovered(const GameObject* object) const;
  // The state of a pointer that is down, or nullptr.
  const PointerEventData* pointer(int pointerId) const;
  int pressedPointerCount() const { return int(pointers_.size()); }

  // Drops every pointer without events (scene changes).
  void Reset() {
    pointers_.clear();
    queue_.clear();
  }

 private:
  enum class Kind { Down, Move, Up, Cancel, Scroll };
  struct Queued {
    Kind kind;
    int id;
    Vec2 position;
    Vec2 scroll;
  };
  void Down(int id, Vec2 pos);
  void Move(int id, Vec2 pos);
  void Up(int id, Vec2 pos, bool cancelled);
  void Scroll(Vec2 pos, Vec2 delta);

  // Topmost hits at the points asked for since the revision last changed
  // (the hover point, each control's middle for the focus): asked again
  // with nothing changed, the answer is the same without walking the canvases.
  struct KnownHit {
    Vec2 point;
    Handle<GameObject> object;
  };
  mutable std::vector<KnownHit> known_;
  mutable UiRevision knownAt_;

  UISystem& ui_;
  std::vector<Queued> queue_;
  std::map<int, PointerEventData> pointers_;
  Handle<GameObject> hovered_;
};

// The nearest object from `start` up its parents with an active, enabled
// component implementing H.
template <typename H>
GameObject* FindHandler(GameObject* start) {
  for (Transform* t = start ? start->transform() : nullptr; t; t = t->parent()) {
    for (auto& c : t->gameObject()->components())
      if (dynamic_cast<H*>(c.get()) && c->isActiveAndEnabled() && !c->destroying()) return t->gameObject();
  }
  return nullptr;
}

// Calls fn on every active, enabled H of the object. Returns whether any was called.
template <typename H, typename F>
bool ExecuteOn(GameObject* target, F&& fn) {
  if (!target) return false;
  std::vector<Handle<Component>> handlers;
  for (auto& c : target->components())
    if (dynamic_cast<H*>(c.get())) handlers.emplace_back(c.get());
  bool any = false;
  for (auto& h : handlers) {
    Component* c = h.get();
    if (!c || !c->isActiveAndEnabled() || c->destroying()) continue;
    fn(*dynamic_cast<H*>(c));
    any = true;
  }
  return any;
}

}  // namespace engine::ui
