#include "engine/ui/RectTransform.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"

namespace engine::ui {

RectTransform* RectTransform::Of(GameObject* object) {
  if (!object) return nullptr;
  if (auto* rt = object->GetComponent<RectTransform>()) return rt;
  return object->AddComponent<RectTransform>();
}

void RectTransform::SetOffsetMin(Vec2 v) {
  Vec2 delta = v - offsetMin();
  sizeDelta -= delta;
  anchoredPosition += delta * (Vec2(1) - pivot);
}

void RectTransform::SetOffsetMax(Vec2 v) {
  Vec2 delta = v - offsetMax();
  sizeDelta += delta;
  anchoredPosition += delta * pivot;
}

void RectTransform::Stretch(float left, float top, float right, float bottom) {
  anchorMin = {0, 0};
  anchorMax = {1, 1};
  SetOffsetMin({left, top});
  SetOffsetMax({-right, -bottom});
}

void RectTransform::Place(Vec2 anchor, Vec2 pivotPoint, Vec2 position, Vec2 s) {
  anchorMin = anchorMax = anchor;
  pivot = pivotPoint;
  anchoredPosition = position;
  sizeDelta = s;
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float s) {
  int i = int(axis);
  sizeDelta[i] = s - parentSize()[i] * (anchorMax[i] - anchorMin[i]);
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float s) {
  int i = (edge == Edge::Top || edge == Edge::Bottom) ? 1 : 0;
  bool far = edge == Edge::Right || edge == Edge::Bottom;
  float anchor = far ? 1.0f : 0.0f;
  anchorMin[i] = anchorMax[i] = anchor;
  sizeDelta[i] = s;
  anchoredPosition[i] = far ? -inset - s * (1 - pivot[i]) : inset + s * pivot[i];
}

RectTransform* RectTransform::parentRect() const {
  Transform* p = transform()->parent();
  return p ? p->gameObject()->GetComponent<RectTransform>() : nullptr;
}

Vec2 RectTransform::parentSize() const {
  RectTransform* p = parentRect();
  return p ? p->size() : Vec2(0);
}

Vec2 RectTransform::SizeIn(Vec2 ps) const {
  if (auto* c = gameObject()->GetComponent<Canvas>(); c && c->isRootCanvas()) return c->size();
  return (anchorMax - anchorMin) * ps + sizeDelta;
}

Vec2 RectTransform::size() const {
  return SizeIn(parentSize());
}

Affine2D RectTransform::LocalToParent(Vec2 ps) const {
  if (auto* c = gameObject()->GetComponent<Canvas>(); c && c->isRootCanvas()) return {};
  Vec2 s = SizeIn(ps);
  Vec2 anchorPoint = (anchorMin + (anchorMax - anchorMin) * pivot) * ps;
  Vec2 pivotPos = anchorPoint + anchoredPosition;
  Vec2 scale(transform()->localScale().x, transform()->localScale().y);
  float angle = transform()->localEulerAngles().z;
  Affine2D m = Affine2D::Translation(pivotPos);
  if (angle != 0) m = m * Affine2D::Rotation(angle);
  if (scale != Vec2(1)) m = m * Affine2D::Scale(scale);
  return m * Affine2D::Translation(-pivot * s);
}

Affine2D RectTransform::LocalToScreen() const {
  RectTransform* p = parentRect();
  if (!p) {
    Canvas* c = gameObject()->GetComponent<Canvas>();
    float scale = c ? c->scaleFactor() : 1.0f;
    return Affine2D::Scale({scale, scale}) * LocalToParent(Vec2(0));
  }
  return p->LocalToScreen() * LocalToParent(p->size());
}

bool RectTransform::ContainsScreenPoint(Vec2 screenPoint) const {
  Vec2 local = ScreenToLocal(screenPoint);
  Vec2 s = size();
  return local.x >= 0 && local.y >= 0 && local.x < s.x && local.y < s.y;
}

Canvas* RectTransform::canvas() const {
  return gameObject()->GetComponentInParent<Canvas>(true);
}

Canvas* RectTransform::rootCanvas() const {
  Canvas* c = canvas();
  return c ? c->rootCanvas() : nullptr;
}

}  // namespace engine::ui
