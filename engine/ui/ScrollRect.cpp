/*
 * Moves a content rectangle inside a view by drag, wheel and inertia. UpdateBounds() measures both
 * rectangles in the view's space, CalculateOffset() turns them into the correction that closes a
 * gap at an edge, and SetContentPosition() writes the result, so the bounds must be fresh before
 * an offset is asked for. Drag events place the content from the point where the drag began, while
 * LateUpdate() samples velocity during the drag and spends it afterwards on gliding or springing
 * back. LateUpdate() also reports changes by comparing with the position and bounds it stored last
 * time.
 */
#include "engine/ui/ScrollRect.h"

#include <cmath>

#include "engine/core/Engine.h"

namespace engine::ui {

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
  smoothTime = std::max(0.0001f, smoothTime);
  const float omega = 2.0f / smoothTime;
  const float x = omega * dt;
  const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  const float change = current - target;
  const float temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * decay;
  float out = target + (change + temp) * decay;
  // Never overshoot the target.
  if ((target - current > 0) == (out > target)) {
    out = target;
    velocity = dt > 0 ? (out - target) / dt : 0;
  }
  return out;
}

namespace {
// How far the content moves when dragged `over` past the edge of a view
// `viewSize` long: less and less the further it goes.
float RubberDelta(float over, float viewSize) {
  if (viewSize <= 0) return 0;
  // In a view of 200, 30 past the edge gives 1 - 1 / 1.0825, about 0.076, so the content moves
  // about 15. The result approaches viewSize but does not reach it.
  return (1 - 1 / (std::fabs(over) * 0.55f / viewSize + 1)) * viewSize * (over < 0 ? -1.0f : 1.0f);
}
}  // namespace

void ScrollRect::Awake() {
  RectTransform::Of(gameObject());
}

void ScrollRect::OnDisable() {
  dragging_ = false;
  velocity = Vec2(0);
}

RectTransform* ScrollRect::view() const {
  if (RectTransform* v = viewport.get()) return v;
  return RectTransform::Of(gameObject());
}

bool ScrollRect::UpdateBounds() {
  RectTransform* c = content.get();
  RectTransform* v = view();
  if (!c) return false;
  if (c->parentRect() != v) {
    // Bounds are worked out with the content's parent transform, which is the view's space only
    // for a direct child. The flag keeps the warning from repeating every frame.
    if (!warnedParent_) LogWarning("the scroll list's content must be a child of its viewport");
    warnedParent_ = true;
    return false;
  }
  Vec2 vs = v->size();
  viewBounds_ = {0, 0, vs.x, vs.y};
  contentBounds_ = BoundsOf(c->LocalToParent(vs), c->SizeIn(vs));
  // Content smaller than the view behaves as if it filled the view from its start.
  for (int a = 0; a < 2; ++a) {
    float& cs = a == 0 ? contentBounds_.width : contentBounds_.height;
    float viewSize = a == 0 ? vs.x : vs.y;
    if (cs < viewSize) cs = viewSize;
  }
  return true;
}

// Returns how far the content must still move, after a shift by `delta`, to cover the view again.
// With a view of 200 and content of 500, a start at 30 gives -30, and a start at -330 ends at 170
// and gives 30.
Vec2 ScrollRect::CalculateOffset(Vec2 delta) const {
  Vec2 offset(0);
  if (movementType == MovementType::Unrestricted) return offset;
  const float cMin[2] = {contentBounds_.x + delta.x, contentBounds_.y + delta.y};
  const float cMax[2] = {cMin[0] + contentBounds_.width, cMin[1] + contentBounds_.height};
  const float vMin[2] = {viewBounds_.x, viewBounds_.y};
  const float vMax[2] = {viewBounds_.x + viewBounds_.width, viewBounds_.y + viewBounds_.height};
  for (int a = 0; a < 2; ++a) {
    if (!axisOn(a)) continue;
    if (cMin[a] > vMin[a])
      offset[a] = vMin[a] - cMin[a];
    else if (cMax[a] < vMax[a])
      offset[a] = vMax[a] - cMax[a];
  }
  return offset;
}

void ScrollRect::SetContentPosition(Vec2 position) {
  RectTransform* c = content.get();
  if (!c) return;
  if (!horizontal) position.x = c->anchoredPosition().x;
  if (!vertical) position.y = c->anchoredPosition().y;
  if (position != c->anchoredPosition()) {
    c->SetAnchoredPosition(position);
    // The stored bounds describe the old position now, and LateUpdate() compares them right after
    // moving the content.
    UpdateBounds();
  }
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData&) {
  velocity = Vec2(0);
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
  // A second pointer cannot take over a running drag; the first one keeps it until it ends.
  if (!isActiveAndEnabled() || !UpdateBounds() || dragging_) return;
  dragging_ = true;
  dragPointer_ = e.pointerId;
  // Measured in the view's space, which stays put while the content moves, and in canvas units
  // whatever the canvas scale.
  pointerStartLocal_ = view()->ScreenToLocal(e.position);
  contentStartPosition_ = content->anchoredPosition();
}

void ScrollRect::OnDrag(PointerEventData& e) {
  if (!dragging_ || e.pointerId != dragPointer_ || !UpdateBounds()) return;
  Vec2 local = view()->ScreenToLocal(e.position);
  Vec2 position = contentStartPosition_ + (local - pointerStartLocal_);
  Vec2 offset = CalculateOffset(position - content->anchoredPosition());
  // This puts the content exactly at the edge; Elastic then gives back a part of the overshoot.
  // Dragged 30 too far in a view of 200, it shows about 15.
  position += offset;
  if (movementType == MovementType::Elastic) {
    for (int a = 0; a < 2; ++a)
      if (offset[a] != 0) position[a] -= RubberDelta(offset[a], a == 0 ? viewBounds_.width : viewBounds_.height);
  }
  SetContentPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData& e) {
  if (e.pointerId == dragPointer_) dragging_ = false;
}

void ScrollRect::OnScroll(PointerEventData& e) {
  if (!isActiveAndEnabled() || !UpdateBounds()) return;
  Vec2 delta = e.scrollDelta;
  // A wheel scrolls a list that only goes sideways sideways.
  if (!vertical && horizontal && delta.x == 0) delta.x = delta.y, delta.y = 0;
  // Wheel up (positive) brings the start into view.
  Vec2 position = content->anchoredPosition() + delta * scrollSensitivity;
  // Only Clamped is corrected here. Elastic may pass the edge, and LateUpdate() springs it back.
  if (movementType == MovementType::Clamped) position += CalculateOffset(position - content->anchoredPosition());
  SetContentPosition(position);
}

void ScrollRect::LateUpdate() {
  RectTransform* c = content.get();
  if (!c || !UpdateBounds()) return;
  const float dt = engine().clock().unscaledDeltaTime;
  if (dt <= 0) return;
  Vec2 offset = CalculateOffset(Vec2(0));
  if (!dragging_ && (offset != Vec2(0) || velocity != Vec2(0))) {
    Vec2 position = c->anchoredPosition();
    for (int a = 0; a < 2; ++a) {
      if (!axisOn(a)) {
        velocity[a] = 0;
        continue;
      }
      // The spring replaces the glide on an axis that is past its edge, but takes over its
      // velocity, so a fast fling first runs on a little before it returns.
      if (movementType == MovementType::Elastic && offset[a] != 0) {
        float speed = velocity[a];
        position[a] = SmoothDamp(position[a], position[a] + offset[a], speed, elasticity, dt);
        if (std::fabs(speed) < 1) speed = 0;
        velocity[a] = speed;
      } else if (inertia) {
        // The power makes the decay independent of frame rate: at 0.135, a velocity of 1000 is 135
        // after one second, however many frames that took. Below 1 unit per second it stops, as
        // decay alone would never reach 0.
        velocity[a] *= std::pow(decelerationRate, dt);
        if (std::fabs(velocity[a]) < 1) velocity[a] = 0;
        position[a] += velocity[a] * dt;
      } else {
        velocity[a] = 0;
      }
    }
    if (movementType == MovementType::Clamped) {
      Vec2 clamp = CalculateOffset(position - c->anchoredPosition());
      position += clamp;
      for (int a = 0; a < 2; ++a)
        if (clamp[a] != 0) velocity[a] = 0;  // at the end: nothing left to glide into
    }
    SetContentPosition(position);
  }
  if (dragging_ && inertia) {
    Vec2 fresh = (c->anchoredPosition() - previousPosition_) / dt;
    // Blends in the newest speed so one jerky frame does not decide the fling: a frame of 0.016 s
    // counts for 16%, one of 0.1 s or more replaces the old value.
    velocity = velocity + (fresh - velocity) * std::min(1.0f, dt * 10);
  }
  const Rect2D& pb = previousContentBounds_;
  if (c->anchoredPosition() != previousPosition_ || pb.x != contentBounds_.x || pb.y != contentBounds_.y ||
      pb.width != contentBounds_.width || pb.height != contentBounds_.height)
    onValueChanged.Invoke(normalizedPosition());
  // Stored last, since both the velocity sample and the change check above need the earlier
  // values.
  previousPosition_ = c->anchoredPosition();
  previousContentBounds_ = contentBounds_;
}

Vec2 ScrollRect::normalizedPosition() {
  Vec2 out(0);
  if (!UpdateBounds()) return out;
  for (int a = 0; a < 2; ++a) {
    float cs = a == 0 ? contentBounds_.width : contentBounds_.height;
    float vs = a == 0 ? viewBounds_.width : viewBounds_.height;
    float cMin = a == 0 ? contentBounds_.x : contentBounds_.y;
    if (cs <= vs) continue;
    out[a] = math::Clamp01((0 - cMin) / (cs - vs));
  }
  return out;
}

void ScrollRect::SetNormalizedPosition(Vec2 t) {
  RectTransform* c = content.get();
  if (!c || !UpdateBounds()) return;
  Vec2 position = c->anchoredPosition();
  for (int a = 0; a < 2; ++a) {
    float cs = a == 0 ? contentBounds_.width : contentBounds_.height;
    float vs = a == 0 ? viewBounds_.width : viewBounds_.height;
    float cMin = a == 0 ? contentBounds_.x : contentBounds_.y;
    if (cs <= vs) continue;
    // At t = 0.5 with content 500 and view 200 the content should start at -150; the position then
    // moves by the difference from where it starts now.
    float wantedMin = -math::Clamp01(t[a]) * (cs - vs);
    position[a] += wantedMin - cMin;
  }
  SetContentPosition(position);
  velocity = Vec2(0);
}

}  // namespace engine::ui
