/*
 * Turns presses, drags and navigation steps into a value and mirrors that value in the anchors of
 * the fill and the handle. Pointer positions pass through UpdateDrag and navigation through
 * SetValue; both end in Set, which stores the value, redraws and notifies. A press decides offset_
 * and the drags after it subtract it, so OnPointerDown has to come before OnDrag.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"

namespace engine::ui {

float Slider::normalizedValue() const {
  // An empty range would divide by zero. A range running downwards works: from 10 to 0, value 5
  // gives 0.5.
  if (maxValue == minValue) return 0;
  return math::Clamp01((value_ - minValue) / (maxValue - minValue));
}

void Slider::Awake() {
  Selectable::Awake();
  SetValueWithoutNotify(value_);
}

void Slider::Set(float v, bool notify) {
  // std::clamp needs its bounds in order, and minValue may be the larger one.
  float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  v = std::clamp(v, lo, hi);
  if (wholeNumbers) v = std::round(v);
  // An unchanged value still redraws, as the range may have changed, but does not notify, so a
  // listener that sets the same value again causes no endless loop.
  if (v == value_) {
    UpdateVisuals();
    return;
  }
  value_ = v;
  UpdateVisuals();
  if (notify) onValueChanged.Invoke(value_);
}

void Slider::UpdateVisuals() {
  const int a = axis();
  const float t = normalizedValue();
  if (RectTransform* fill = fillRect.get()) {
    Vec2 min = fill->anchorMin(), max = fill->anchorMax();
    // At t = 0.3 the fill spans 0 to 0.3, or 0.7 to 1 when reversed.
    min[a] = reversed() ? 1 - t : 0;
    max[a] = reversed() ? 1 : t;
    fill->SetAnchors(min, max);
  }
  if (RectTransform* handle = handleRect.get()) {
    Vec2 min = handle->anchorMin(), max = handle->anchorMax();
    min[a] = max[a] = reversed() ? 1 - t : t;
    handle->SetAnchors(min, max);
  }
}

RectTransform* Slider::slideArea() const {
  if (RectTransform* h = handleRect.get())
    if (RectTransform* p = h->parentRect()) return p;
  if (RectTransform* f = fillRect.get())
    if (RectTransform* p = f->parentRect()) return p;
  return RectTransform::Of(gameObject());
}

void Slider::OnPointerDown(PointerEventData& e) {
  if (!IsInteractable()) return;
  Selectable::OnPointerDown(e);
  offset_ = Vec2(0);
  RectTransform* handle = handleRect.get();
  if (handle && handle->ContainsScreenPoint(e.position)) {
    // Pressed on the handle: keep the grip point.
    RectTransform* area = slideArea();
    Vec2 local = area->ScreenToLocal(e.position);
    Vec2 centre = area->ScreenToLocal(handle->LocalToScreen().Apply(handle->size() * 0.5f));
    offset_ = local - centre;
    return;
  }
  UpdateDrag(e.position);
}

bool Slider::OnNavigateStep(int direction) {
  if (!IsInteractable()) return false;
  if (this->direction == SliderDirection::TopToBottom || this->direction == SliderDirection::BottomToTop) return false;
  float step = (maxValue - minValue) / 10.0f;
  // A whole-number range of 0 to 3 gives a step of 0.3, which rounds to 0 and would never move, so
  // it is raised to 1.
  if (wholeNumbers) step = std::max(1.0f, std::round(step));
  float sign = this->direction == SliderDirection::RightToLeft ? -1.0f : 1.0f;
  SetValue(value() + float(direction) * step * sign);
  return true;
}

void Slider::OnDrag(PointerEventData& e) {
  if (!IsInteractable()) return;
  UpdateDrag(e.position);
}

void Slider::UpdateDrag(Vec2 screenPoint) {
  RectTransform* area = slideArea();
  const int a = axis();
  float length = area->size()[a];
  if (length <= 0) return;
  Vec2 local = area->ScreenToLocal(screenPoint) - offset_;
  float t = math::Clamp01(local[a] / length);
  if (reversed()) t = 1 - t;
  SetNormalizedValue(t);
}

}  // namespace engine::ui
