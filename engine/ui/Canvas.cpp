/*
 * Walks the interface below a canvas and turns its graphics into a draw list in screen pixels.
 * Visit goes down the tree, combines an element's groups and mask with the inherited WalkState,
 * and hands the element on as a UINode. BuildDrawList uses that walk to fill list_, passing each
 * graphic's mesh through the effects, the placement and the clip test. A nested canvas takes its
 * scale and size from the root canvas, and when it starts a walk of its own, InheritedState first
 * gathers what the elements above it pass down.
 */
#include "engine/ui/Canvas.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

namespace engine::ui {

namespace {

struct WalkState {
  float alpha = 1;
  bool blocks = true;
  bool clipped = false;
  Rect2D clip;
};

// Nested groups multiply: 0.5 inside 0.5 gives 0.25. A group that ignores its parents replaces the
// inherited values instead, so the order of application matters.
void ApplyGroups(const UiParts& parts, WalkState& s) {
  for (CanvasGroup* g : parts.groups) {
    if (!g->enabled()) continue;
    if (g->ignoreParentGroups()) {
      s.alpha = g->alpha;
      s.blocks = g->blocksRaycasts();
    } else {
      s.alpha *= g->alpha;
      s.blocks = s.blocks && g->blocksRaycasts();
    }
  }
}

void ApplyMask(const UiParts& parts, const Affine2D& toScreen, Vec2 size, WalkState& s) {
  RectMask* m = parts.mask;
  if (!m || !m->enabled()) return;
  // The clip is the upright bounding box, so a rotated mask clips to more than its own shape. The
  // mask's own element is clipped by it too.
  Rect2D r = BoundsOf(toScreen, size);
  s.clip = s.clipped ? Intersect(s.clip, r) : r;
  s.clipped = true;
}

// The state comes by value, so one branch's groups and masks do not leak into its siblings.
void Visit(GameObject* o, WalkState s, bool isStart, const std::function<void(const UINode&)>& visit) {
  if (!o->activeInHierarchy()) return;
  RectTransform* rt = RectTransform::Find(o);
  if (!rt) return;  // not part of the UI
  const UiParts& parts = rt->parts();
  // A disabled nested canvas hides its whole subtree here, and one that overrides sorting is left
  // to its own walk. The start is exempt, or an overriding canvas could never walk itself.
  if (!isStart)
    if (Canvas* c = parts.canvas; c && (!c->enabled() || c->overrideSorting())) return;
  UINode n;
  n.object = o;
  n.rect = rt;
  // Kept by each element until the interface changes (the parent's placement times its own).
  n.toScreen = rt->LocalToScreen();
  n.size = rt->size();
  ApplyGroups(parts, s);
  ApplyMask(parts, n.toScreen, n.size, s);
  n.alpha = s.alpha;
  n.blocksRaycasts = s.blocks;
  n.clipped = s.clipped;
  n.clip = s.clip;
  visit(n);
  // Children may be added or removed by callers only between walks.
  for (Transform* child : o->transform()->children()) Visit(child->gameObject(), s, false, visit);
}

// What the groups and masks above a nested canvas pass down to it.
WalkState InheritedState(const GameObject* o) {
  std::vector<const GameObject*> chain;
  for (Transform* t = o->transform()->parent(); t; t = t->parent()) chain.push_back(t->gameObject());
  WalkState s;
  // Outermost first, because a group that ignores its parents discards what came before it.
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    if (auto* rt = RectTransform::Find(*it)) {
      ApplyGroups(rt->parts(), s);
      ApplyMask(rt->parts(), rt->LocalToScreen(), rt->size(), s);
    }
  }
  return s;
}

}  // namespace

RectTransform* Canvas::rectTransform() const {
  return RectTransform::Of(gameObject());
}

bool Canvas::isRootCanvas() const {
  Transform* p = transform()->parent();
  if (!p) return true;
  RectTransform* above = RectTransform::Find(p->gameObject());
  return !above || !above->canvas();
}

Canvas* Canvas::rootCanvas() const {
  Canvas* root = const_cast<Canvas*>(this);
  // The loop keeps overwriting root, so the topmost canvas wins, not the nearest.
  for (RectTransform* r = rectTransform()->parentRect(); r; r = r->parentRect())
    if (Canvas* c = r->parts().canvas) root = c;
  return root;
}

int Canvas::effectiveSortOrder() const {
  return drawsOwnList() ? sortOrder_ : rootCanvas()->sortOrder_;
}

float Canvas::scaleFactor() const {
  if (!isRootCanvas()) return rootCanvas()->scaleFactor();
  if (scaleMode_ == ScaleMode::ConstantPixelSize) return constantScale_ > 0 ? constantScale_ : 1.0f;
  const Screen& screen = engine().screen();
  // Guards the logarithms below against zero and negative sizes.
  if (referenceResolution_.x <= 0 || referenceResolution_.y <= 0 || screen.width <= 0 || screen.height <= 0) return 1;
  // A screen of 3840x1080 against a reference of 1920x1080 gives the logs 1 and 0; a match of 0.5
  // then yields 2^0.5, about 1.41.
  float logW = std::log2(float(screen.width) / referenceResolution_.x);
  float logH = std::log2(float(screen.height) / referenceResolution_.y);
  float m = math::Clamp01(matchWidthOrHeight_);
  return std::exp2(logW + (logH - logW) * m);
}

Vec2 Canvas::size() const {
  if (!isRootCanvas()) return rootCanvas()->size();
  const Screen& screen = engine().screen();
  float s = scaleFactor();
  return {float(screen.width) / s, float(screen.height) / s};
}

void Canvas::Awake() {
  RectTransform::Of(gameObject());
}
void Canvas::OnEnable() {
  UISystem::Get(engine()).Register(this);
}
void Canvas::OnDisable() {
  if (auto* ui = engine().GetSystem<UISystem>()) ui->Unregister(this);
}
void Canvas::OnDestroy() {
  if (auto* ui = engine().GetSystem<UISystem>()) ui->Unregister(this);
}

void Canvas::UpdateLayout() {
  LayoutRebuilder::Rebuild(rectTransform());
}

void Canvas::Walk(const std::function<void(const UINode&)>& visit) const {
  if (!isActiveAndEnabled()) return;
  RectTransform::Of(gameObject());
  WalkState start = isRootCanvas() ? WalkState{} : InheritedState(gameObject());
  Visit(gameObject(), start, true, visit);
}

void Canvas::BuildDrawList() {
  list_.Clear();
  list_.sortOrder = effectiveSortOrder();
  std::vector<Vertex2D> poly;
  Walk([&](const UINode& n) {
    // Leaves only this element; the walk still goes on to its children, where a group ignoring its
    // parents can set a visible alpha again.
    if (n.alpha <= 0.0f) return;
    if (n.clipped && (n.clip.width <= 0 || n.clip.height <= 0)) return;
    const UiParts& parts = n.rect->parts();
    for (Graphic* g : parts.graphics) {
      if (!g->enabled() || g->destroying()) continue;
      scratch_.Clear();
      g->PopulateMesh(scratch_, n.size);
      if (scratch_.polygons.empty()) continue;
      for (MeshEffect* e : parts.effects)
        if (e->enabled() && !e->destroying()) e->ModifyMesh(scratch_);
      Affine2D m = n.toScreen;
      // Snapping moves the offset of this copy to whole pixels, 10.4 to 10, and leaves the scale
      // and the node's own placement alone.
      if (g->snapToPixels() && m.IsAxisAligned()) {
        m.tx = std::round(m.tx);
        m.ty = std::round(m.ty);
      }
      const auto texture = g->mainTexture();
      for (const UIMesh::Polygon& p : scratch_.polygons) {
        poly.clear();
        float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
        for (std::uint32_t i = 0; i < p.count; ++i) {
          Vertex2D v = scratch_.vertices[p.first + i];
          v.position = m.Apply(v.position);
          v.color.a *= n.alpha;
          x0 = std::min(x0, v.position.x), y0 = std::min(y0, v.position.y);
          x1 = std::max(x1, v.position.x), y1 = std::max(y1, v.position.y);
          poly.push_back(v);
        }
        if (n.clipped &&
            (x1 <= n.clip.x || y1 <= n.clip.y || x0 >= n.clip.x + n.clip.width || y0 >= n.clip.y + n.clip.height))
          continue;  // scrolled out of its viewport
        list_.AddPolygon(poly.data(), int(poly.size()), texture, n.clipped ? &n.clip : nullptr);
      }
    }
  });
}

}  // namespace engine::ui
