/*
 * Turns anchors, pivot, offsets and parent size into a UI element's size and screen transform. The
 * setters funnel through Assign(), which marks the layout as changed only for a new value. Readers
 * such as size() and LocalToScreen() go through placement(), which climbs to the topmost parent,
 * multiplies the transforms on the way back down and keeps the result until the interface revision
 * moves on. parts() is a second cache that sorts the object's components by kind; its canvas entry
 * lets a root canvas override the anchor maths.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/UiRevision.h"

namespace engine::ui {

RectTransform* RectTransform::Find(const GameObject* object) {
  if (!object) return nullptr;
  // The class is final, so its type name's address identifies it.
  for (auto& c : object->components())
    if (c->typeName() == kTypeName && !c->destroying()) return static_cast<RectTransform*>(c.get());
  return nullptr;
}

RectTransform* RectTransform::Of(GameObject* object) {
  if (!object) return nullptr;
  if (auto* rt = Find(object)) return rt;
  return object->AddComponent<RectTransform>();
}

void RectTransform::Awake() {
  transform()->MarkInterface();
}

void RectTransform::Assign(Vec2& field, Vec2 value) {
  if (field == value) return;  // layouts set the same values every frame
  field = value;
  // Cached placements are checked against the revision, so without this call they would go on
  // showing the old rectangle.
  TouchLayout();
}

// Two checks come before the costly sort: an unchanged epoch answers at once, an unchanged token
// list after one pass. The returned reference is to the member, so a later rebuild changes what
// the caller holds.
const UiParts& RectTransform::parts() const {
  // No object's components changed anywhere since the last look.
  if (partsSeen_ && partsEpoch_ == ObjectStateEpoch()) return parts_;
  partsEpoch_ = ObjectStateEpoch();
  partsSeen_ = true;
  transform()->MarkInterface();
  // Holding the components' life tokens keeps their addresses from being
  // reused, so an unchanged list of tokens means unchanged components.
  const auto& components = gameObject()->components();
  bool same = components.size() == seen_.size();
  for (std::size_t i = 0; same && i < components.size(); ++i) same = components[i]->lifeToken() == seen_[i];
  if (same) return parts_;
  seen_.clear();
  parts_ = UiParts{};
  // Self controllers go straight into the list and the rest wait here to be appended, which puts
  // self controllers first and keeps component order within each group.
  std::vector<std::pair<Component*, ILayoutController*>> others;
  for (auto& owned : components) {
    Component* c = owned.get();
    seen_.push_back(c->lifeToken());
    if (auto* canvas = dynamic_cast<Canvas*>(c)) parts_.canvas = canvas;
    if (auto* mask = dynamic_cast<RectMask*>(c)) parts_.mask = mask;
    if (auto* g = dynamic_cast<Graphic*>(c)) parts_.graphics.push_back(g);
    if (auto* e = dynamic_cast<MeshEffect*>(c)) parts_.effects.push_back(e);
    if (auto* g = dynamic_cast<CanvasGroup*>(c)) parts_.groups.push_back(g);
    if (auto* l = dynamic_cast<LayoutElement*>(c)) parts_.layoutOverrides.push_back(l);
    if (auto* l = dynamic_cast<ILayoutElement*>(c)) parts_.layoutElements.push_back({c, l});
    if (auto* l = dynamic_cast<ILayoutController*>(c)) {
      if (dynamic_cast<ILayoutSelfController*>(c))
        parts_.layoutControllers.push_back({c, l});
      else
        others.push_back({c, l});
    }
  }
  parts_.layoutControllers.insert(parts_.layoutControllers.end(), others.begin(), others.end());
  return parts_;
}

// Moves the top left corner and leaves the bottom right where it is. With size 100, pivot 0.5 and
// position 0 the offsets are -50 and 50; setting -30 gives delta 20, size 80 and position 10, so
// the offsets become -30 and 50.
void RectTransform::SetOffsetMin(Vec2 v) {
  Vec2 delta = v - offsetMin();
  SetSizeDelta(sizeDelta_ - delta);
  SetAnchoredPosition(anchoredPosition_ + delta * (Vec2(1) - pivot_));
}

void RectTransform::SetOffsetMax(Vec2 v) {
  Vec2 delta = v - offsetMax();
  SetSizeDelta(sizeDelta_ + delta);
  SetAnchoredPosition(anchoredPosition_ + delta * pivot_);
}

void RectTransform::Stretch(float left, float top, float right, float bottom) {
  SetAnchors({0, 0}, {1, 1});
  SetOffsetMin({left, top});
  SetOffsetMax({-right, -bottom});
}

void RectTransform::Place(Vec2 anchor, Vec2 pivotPoint, Vec2 position, Vec2 s) {
  SetAnchors(anchor, anchor);
  SetPivot(pivotPoint);
  SetAnchoredPosition(position);
  SetSizeDelta(s);
}

// Solves the size formula for sizeDelta: in a parent 400 wide with anchors 0 and 1, a wanted width
// of 300 gives -100.
void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float s) {
  int i = int(axis);
  Vec2 d = sizeDelta_;
  d[i] = s - parentSize()[i] * (anchorMax_[i] - anchorMin_[i]);
  SetSizeDelta(d);
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float s) {
  int i = (edge == Edge::Top || edge == Edge::Bottom) ? 1 : 0;
  bool far = edge == Edge::Right || edge == Edge::Bottom;
  float anchor = far ? 1.0f : 0.0f;
  Vec2 min = anchorMin_, max = anchorMax_, d = sizeDelta_, p = anchoredPosition_;
  min[i] = max[i] = anchor;
  d[i] = s;
  // The position is that of the pivot, not of the near side. For the right edge with inset 10,
  // size 50 and pivot 0.5 it is -35, so the box spans -60 to -10 from that edge.
  p[i] = far ? -inset - s * (1 - pivot_[i]) : inset + s * pivot_[i];
  SetAnchors(min, max);
  SetSizeDelta(d);
  SetAnchoredPosition(p);
}

// Looks only at the direct parent object, so a plain object in between ends the chain. The cached
// handle is compared with the current parent, which makes it survive reparenting.
RectTransform* RectTransform::parentRect() const {
  Transform* p = transform()->parent();
  if (!p) return nullptr;
  if (RectTransform* cached = parent_.get(); cached && cached->transform() == p && !cached->destroying()) return cached;
  RectTransform* found = Find(p->gameObject());
  parent_ = found;
  return found;
}

Vec2 RectTransform::parentSize() const {
  RectTransform* p = parentRect();
  return p ? p->size() : Vec2(0);
}

Vec2 RectTransform::SizeIn(Vec2 ps) const {
  if (Canvas* c = parts().canvas; c && c->isRootCanvas()) return c->size();
  return (anchorMax_ - anchorMin_) * ps + sizeDelta_;
}

const RectTransform::Placement& RectTransform::placement() const {
  // Kept until anything the rectangle is made from changes (UiRevision).
  UiRevision now = CurrentRevision(engine().screen());
  if (placed_ && placement_.revision == now) return placement_;
  RectTransform* p = parentRect();
  Placement fresh;
  if (!p) {
    Canvas* c = parts().canvas;
    float scale = c ? c->scaleFactor() : 1.0f;
    // Without a parent the anchors have nothing to span, so the size is sizeDelta alone unless a
    // root canvas supplies its own.
    fresh.size = SizeIn(Vec2(0));
    fresh.toScreen = Affine2D::Scale({scale, scale}) * LocalToParent(Vec2(0));
  } else {
    const Placement& above = p->placement();
    fresh.size = SizeIn(above.size);
    fresh.toScreen = above.toScreen * LocalToParent(above.size);
  }
  fresh.revision = now;  // a change made while this was worked out shows as a new revision next time
  placement_ = fresh;
  placed_ = true;
  return placement_;
}

Vec2 RectTransform::size() const {
  return placement().size;
}

// The rightmost factor applies first: pivot to the origin, scale, rotate, then move into place.
// With size 100, pivot 0.5, scale 2 and pivotPos 200, local 0 goes to -50, -100 and then 100.
Affine2D RectTransform::LocalToParent(Vec2 ps) const {
  if (Canvas* c = parts().canvas; c && c->isRootCanvas()) return {};
  Vec2 s = SizeIn(ps);
  Vec2 anchorPoint = (anchorMin_ + (anchorMax_ - anchorMin_) * pivot_) * ps;
  Vec2 pivotPos = anchorPoint + anchoredPosition_;
  Vec2 scale(transform()->localScale().x, transform()->localScale().y);
  Affine2D m = Affine2D::Translation(pivotPos);
  if (const Quat& q = transform()->localRotation(); q.x != 0 || q.y != 0 || q.z != 0) {
    float angle = transform()->localEulerAngles().z;
    if (angle != 0) m = m * Affine2D::Rotation(angle);
  }
  if (scale != Vec2(1)) m = m * Affine2D::Scale(scale);
  return m * Affine2D::Translation(-pivot_ * s);
}

Affine2D RectTransform::LocalToScreen() const {
  return placement().toScreen;
}

// The far edges are excluded, so of two elements that share an edge only one claims a point on it.
bool RectTransform::ContainsScreenPoint(Vec2 screenPoint) const {
  Vec2 local = ScreenToLocal(screenPoint);
  Vec2 s = size();
  return local.x >= 0 && local.y >= 0 && local.x < s.x && local.y < s.y;
}

Canvas* RectTransform::canvas() const {
  for (const RectTransform* r = this; r; r = r->parentRect())
    if (Canvas* c = r->parts().canvas) return c;
  return nullptr;
}

Canvas* RectTransform::rootCanvas() const {
  Canvas* c = canvas();
  return c ? c->rootCanvas() : nullptr;
}

}  // namespace engine::ui
