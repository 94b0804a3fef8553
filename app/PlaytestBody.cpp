/*
 * Finds the point a playtest command faces or stands on, choosing between collider, drawn meshes
 * and origin. Both point functions first ask whether the collider is off while something is still
 * drawn; if so, the merged box of the drawn meshes decides. Boxes are worked out anew on each
 * call, so a body that moves is followed.
 */
#include "app/PlaytestBody.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMesh.h"

namespace velorin::app {

namespace {

// The union of the world boxes of every drawn mesh under the object, posed
// skins as they stand now.
bool DrawnBounds(engine::GameObject* o, engine::Vec3& lo, engine::Vec3& hi) {
  // Until this is true, lo and hi hold whatever the caller left there, so the first box replaces
  // them instead of merging.
  bool any = false;
  std::vector<engine::Mat4> bones;
  for (engine::MeshRenderer* r : o->GetComponentsInChildren<engine::MeshRenderer>()) {
    if (!r->isActiveAndEnabled()) continue;
    engine::Bounds b;
    if (auto* skin = r->GetComponent<engine::SkinnedMesh>()) {
      if (!skin->ComputeMatrices(bones, b)) continue;
    } else if (auto* filter = r->GetComponent<engine::MeshFilter>(); filter && filter->mesh()) {
      b = filter->mesh()->bounds().Transformed(r->transform()->localToWorldMatrix());
    } else {
      continue;
    }
    lo = any ? glm::min(lo, b.min()) : b.min();
    hi = any ? glm::max(hi, b.max()) : b.max();
    any = true;
  }
  return any;
}

}  // namespace

bool PlaytestDrawnBodyOfOffCollider(engine::GameObject* o, engine::Vec3& lo, engine::Vec3& hi) {
  auto* c = o->GetComponentInChildren<engine::Collider>();
  // The cheap collider test comes first, so meshes are not measured while it is on.
  return c && !c->isActiveAndEnabled() && DrawnBounds(o, lo, hi);
}

engine::Vec3 PlaytestAimPoint(engine::GameObject* o) {
  engine::Vec3 lo, hi;
  if (PlaytestDrawnBodyOfOffCollider(o, lo, hi)) return (lo + hi) * 0.5f;
  if (auto* c = o->GetComponentInChildren<engine::Collider>(); c && c->GetWorldBounds(lo, hi)) return (lo + hi) * 0.5f;
  return o->transform()->position();
}

engine::Vec3 PlaytestFeetPoint(engine::GameObject* o) {
  engine::Vec3 lo, hi;
  if (!PlaytestDrawnBodyOfOffCollider(o, lo, hi)) return o->transform()->position();
  const engine::Vec3 middle = (lo + hi) * 0.5f;
  // A box from (0, 0, 0) to (2, 1, 4) gives (1, 0, 2).
  return {middle.x, lo.y, middle.z};
}

}  // namespace velorin::app
