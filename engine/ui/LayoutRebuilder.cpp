/*
 * Runs the four layout passes over a hierarchy and combines the sizes that several elements on one
 * object report. Rebuild first flattens the tree into a parent-first list, then walks it backwards
 * to measure and forwards to place, one axis at a time. The groups' calculations call back into
 * LayoutUtility for each child, which is why children must be measured before parents.
 */
#include "engine/ui/LayoutRebuilder.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Layout.h"

namespace engine::ui {

namespace {

// The elements found once per pass, so the four passes below do not look
// each object's rectangle up again.
void Collect(GameObject* o, std::vector<RectTransform*>& out) {
  // Returning here drops the whole subtree, not just this object. The same goes for an object
  // without a rectangle below.
  if (!o->activeInHierarchy()) return;
  RectTransform* rt = RectTransform::Find(o);
  if (!rt) return;
  out.push_back(rt);
  for (Transform* c : o->transform()->children()) Collect(c->gameObject(), out);
}

template <typename F>
void ForElements(const RectTransform* rt, F&& fn) {
  for (auto [c, e] : rt->parts().layoutElements)
    if (c->isActiveAndEnabled() && !c->destroying()) fn(*e);
}

// Size fitters come first in parts(): a group then lays out its children in
// the size the fitter just gave it.
template <typename F>
void ForControllers(const RectTransform* rt, F&& fn) {
  for (auto [c, e] : rt->parts().layoutControllers)
    if (c->isActiveAndEnabled() && !c->destroying()) fn(*e);
}

}  // namespace

namespace LayoutRebuilder {

void Rebuild(RectTransform* root) {
  if (!root) return;
  std::vector<RectTransform*> nodes;
  Collect(root->gameObject(), nodes);
  // Pre-order list: walking it backwards visits children before parents.
  for (auto it = nodes.rbegin(); it != nodes.rend(); ++it)
    ForElements(*it, [](ILayoutElement& e) { e.CalculateLayoutInputHorizontal(); });
  // Widths must be final before the vertical measuring that follows, and a parent must size its
  // children before they divide their own width.
  for (RectTransform* rt : nodes) ForControllers(rt, [](ILayoutController& c) { c.SetLayoutHorizontal(); });
  for (auto it = nodes.rbegin(); it != nodes.rend(); ++it)
    ForElements(*it, [](ILayoutElement& e) { e.CalculateLayoutInputVertical(); });
  for (RectTransform* rt : nodes) ForControllers(rt, [](ILayoutController& c) { c.SetLayoutVertical(); });
}

}  // namespace LayoutRebuilder

namespace LayoutUtility {

namespace {
template <typename Get>
float Combined(const RectTransform* rt, float fallback, Get get) {
  // A null rectangle, or one where no element has an opinion, yields the fallback.
  if (!rt) return fallback;
  float best = fallback;
  int bestPriority = -1000000;
  for (auto [c, e] : rt->parts().layoutElements) {
    if (!c->enabled() || c->destroying()) continue;
    float v = get(*e);
    // Skipping before priorities are compared lets an override left at -1 fall through: with -1 at
    // priority 1 and 80 at priority 0, the result is 80.
    if (v < 0) continue;
    int p = e->layoutPriority();
    if (p > bestPriority) {
      best = v;
      bestPriority = p;
    } else if (p == bestPriority && v > best) {
      best = v;
    }
  }
  return best;
}
}  // namespace

float GetMinSize(const RectTransform* rt, Axis axis) {
  return axis == Axis::Horizontal ? Combined(rt, 0, [](ILayoutElement& e) { return e.minWidth(); })
                                  : Combined(rt, 0, [](ILayoutElement& e) { return e.minHeight(); });
}

float GetPreferredSize(const RectTransform* rt, Axis axis) {
  float pref = axis == Axis::Horizontal ? Combined(rt, 0, [](ILayoutElement& e) { return e.preferredWidth(); })
                                        : Combined(rt, 0, [](ILayoutElement& e) { return e.preferredHeight(); });
  // Callers rely on preferred being at least the minimum: the line layout clamps between the two,
  // and std::clamp needs its bounds in order.
  return std::max(pref, GetMinSize(rt, axis));
}

float GetFlexibleSize(const RectTransform* rt, Axis axis) {
  return axis == Axis::Horizontal ? Combined(rt, 0, [](ILayoutElement& e) { return e.flexibleWidth(); })
                                  : Combined(rt, 0, [](ILayoutElement& e) { return e.flexibleHeight(); });
}

}  // namespace LayoutUtility
}  // namespace engine::ui
