/*
 * Turns queued pointer input into calls on UI handlers. The injection calls only append to the
 * queue; ProcessQueued brings the layouts up to date, then plays the events in arrival order
 * against the per-pointer state in pointers_. Presses, clicks and scrolls find their target with
 * RaycastTopmost, which keeps its answers until the interface's revision changes, and then walk up
 * to the nearest handler. Handlers can change the pointer map while they run, so Down looks its
 * entry up again and Up works on a copy.
 */
#include "engine/ui/EventSystem.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

namespace engine::ui {

void EventSystem::InjectPointerDown(int id, Vec2 p) {
  queue_.push_back({Kind::Down, id, p, {}});
}
void EventSystem::InjectPointerMove(int id, Vec2 p) {
  queue_.push_back({Kind::Move, id, p, {}});
}
void EventSystem::InjectPointerUp(int id, Vec2 p) {
  queue_.push_back({Kind::Up, id, p, {}});
}
void EventSystem::InjectPointerCancel(int id) {
  queue_.push_back({Kind::Cancel, id, {}, {}});
}
void EventSystem::InjectScroll(Vec2 p, Vec2 delta) {
  queue_.push_back({Kind::Scroll, kMousePointer, p, delta});
}

const PointerEventData* EventSystem::pointer(int id) const {
  auto it = pointers_.find(id);
  return it == pointers_.end() ? nullptr : &it->second;
}

void EventSystem::ProcessQueued() {
  if (queue_.empty()) return;
  if (!enabled) {
    queue_.clear();
    return;
  }
  // Pointers hit what the layout puts where, also for elements made this frame.
  ui_.UpdateLayouts();
  // Handlers may inject more; those wait for the next frame.
  std::vector<Queued> now;
  now.swap(queue_);
  for (const Queued& q : now) {
    switch (q.kind) {
      case Kind::Down: Down(q.id, q.position); break;
      case Kind::Move: Move(q.id, q.position); break;
      case Kind::Up: Up(q.id, q.position, false); break;
      case Kind::Cancel: {
        auto it = pointers_.find(q.id);
        // A cancel carries no position, so the release happens where the pointer was last seen.
        if (it != pointers_.end()) Up(q.id, it->second.position, true);
        break;
      }
      case Kind::Scroll: Scroll(q.position, q.scroll); break;
    }
  }
}

std::vector<RaycastResult> EventSystem::RaycastAll(Vec2 p) const {
  std::vector<RaycastResult> out;
  std::vector<Canvas*> order = ui_.DrawOrder();
  // Canvases are taken from the end of the draw order, and each canvas's hits are reversed below.
  // With canvases A, B and hits b1, b2 in B, the result starts b2, b1.
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    Canvas* canvas = *it;
    std::vector<RaycastResult> hits;
    canvas->Walk([&](const UINode& n) {
      if (!n.blocksRaycasts) return;
      if (n.clipped && !n.clip.Contains(p)) return;
      Vec2 local{0};
      bool localDone = false;
      for (Graphic* g : n.rect->parts().graphics) {
        if (!g->raycastTarget() || !g->enabled() || g->destroying()) continue;
        if (!localDone) {
          local = n.toScreen.Inverse().Apply(p);
          localDone = true;
        }
        if (g->HitTest(local, n.size)) hits.push_back({n.object, g, canvas});
      }
    });
    out.insert(out.end(), hits.rbegin(), hits.rend());
  }
  return out;
}

GameObject* EventSystem::RaycastTopmost(Vec2 p) const {
  // A menu has a few dozen controls; past that many points the list starts afresh.
  constexpr std::size_t kMostKnown = 64;
  UiRevision now = ui_.revision();
  // Answers hold for one revision only. Once 64 points are kept, the next call clears the list,
  // even if it asks for a point already in it.
  if (now != knownAt_ || known_.size() >= kMostKnown) {
    known_.clear();
    knownAt_ = now;
  }
  for (const KnownHit& k : known_)
    if (k.point == p) return k.object.get();
  std::vector<RaycastResult> all = RaycastAll(p);
  GameObject* top = all.empty() ? nullptr : all.front().object;
  // Kept only when the walk changed nothing it read (nothing does today).
  if (ui_.revision() == now) known_.push_back({p, top});
  return top;
}

void EventSystem::SetHoverPoint(std::optional<Vec2> p) {
  hovered_ = p && enabled ? RaycastTopmost(*p) : nullptr;
}

bool EventSystem::IsHovered(const GameObject* object) const {
  GameObject* h = hovered_.get();
  return h && object && (h == object || h->transform()->IsChildOf(object->transform()));
}

void EventSystem::Down(int id, Vec2 pos) {
  if (pointers_.count(id)) Up(id, pointers_[id].position, true);  // a lost release
  PointerEventData& e = pointers_[id];
  e = PointerEventData{};
  e.pointerId = id;
  e.position = e.pressPosition = pos;
  e.eligibleForClick = true;
  GameObject* hit = RaycastTopmost(pos);
  e.hit = hit;
  if (!hit) return;
  GameObject* press = FindHandler<IPointerDownHandler>(hit);
  if (press) {
    ExecuteOn<IPointerDownHandler>(press, [&](IPointerDownHandler& h) { h.OnPointerDown(e); });
  } else {
    // With no down handler the click handler's object counts as pressed, so Up can still match it
    // and send the click.
    press = FindHandler<IPointerClickHandler>(hit);
  }
  // The handler may have released this pointer (a scene change); look again.
  auto it = pointers_.find(id);
  if (it == pointers_.end()) return;
  it->second.pointerPress = press;
  GameObject* drag = FindHandler<IDragHandler>(hit);
  it->second.pointerDrag = drag;
  if (drag)
    ExecuteOn<IInitializePotentialDragHandler>(
        drag, [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(it->second); });
}

void EventSystem::Move(int id, Vec2 pos) {
  auto it = pointers_.find(id);
  if (it == pointers_.end()) return;  // hovering without a press: nothing to do on touch screens
  PointerEventData& e = it->second;
  e.delta = pos - e.position;
  e.position = pos;
  GameObject* drag = e.pointerDrag.get();
  if (drag && !e.dragging) {
    Vec2 moved = pos - e.pressPosition;
    // Both sides are squared, which avoids a root: with a threshold of 10, a move of (6, 8) gives
    // 100 and begins the drag.
    if (!e.useDragThreshold || glm::dot(moved, moved) >= dragThreshold * dragThreshold) {
      ExecuteOn<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(e); });
      e.dragging = true;
      GameObject* press = e.pointerPress.get();
      // A drag on another object takes the pointer from the pressed one, which gets its up now and
      // no click later. When both are the same object, the press and its click stay.
      if (press && press != drag) {
        ExecuteOn<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(e); });
        e.eligibleForClick = false;
        e.pointerPress.reset();
      }
    }
  }
  // The move that begins a drag also reaches this line, so OnDrag follows OnBeginDrag with the
  // same delta.
  if (e.dragging && (drag = e.pointerDrag.get())) ExecuteOn<IDragHandler>(drag, [&](IDragHandler& h) { h.OnDrag(e); });
}

void EventSystem::Up(int id, Vec2 pos, bool cancelled) {
  auto it = pointers_.find(id);
  if (it == pointers_.end()) return;
  // A release at a new place is first played as a move, so a drag gets its last step or can still
  // begin. A cancel skips this.
  if (!cancelled && pos != it->second.position) {
    Move(id, pos);
    it = pointers_.find(id);
    if (it == pointers_.end()) return;
  }
  PointerEventData e = it->second;  // handlers may start new presses with this id
  pointers_.erase(it);
  e.delta = Vec2(0);
  GameObject* press = e.pointerPress.get();
  if (press) ExecuteOn<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(e); });
  if (!cancelled && press && e.eligibleForClick) {
    // The nearest click handler under the release point must be the pressed object itself. If a
    // child took the press with only a down handler, a click handler on its parent does not match
    // and no click is sent.
    GameObject* under = RaycastTopmost(pos);
    GameObject* clickHandler = under ? FindHandler<IPointerClickHandler>(under) : nullptr;
    if (clickHandler == press)
      ExecuteOn<IPointerClickHandler>(press, [&](IPointerClickHandler& h) { h.OnPointerClick(e); });
  }
  // A cancelled drag gets its end as well, and it comes after the up and any click.
  if (e.dragging)
    if (GameObject* drag = e.pointerDrag.get())
      ExecuteOn<IEndDragHandler>(drag, [&](IEndDragHandler& h) { h.OnEndDrag(e); });
}

void EventSystem::Scroll(Vec2 pos, Vec2 delta) {
  GameObject* hit = RaycastTopmost(pos);
  GameObject* target = hit ? FindHandler<IScrollHandler>(hit) : nullptr;
  if (!target) return;
  // The event is local to this call, so a scroll leaves pointers_ and any press in progress alone.
  PointerEventData e;
  e.pointerId = kMousePointer;
  e.position = pos;
  e.scrollDelta = delta;
  e.hit = hit;
  ExecuteOn<IScrollHandler>(target, [&](IScrollHandler& h) { h.OnScroll(e); });
}

}  // namespace engine::ui
