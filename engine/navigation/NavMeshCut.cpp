/*
 * Watches a cut's transform and asks its surface for an update when the mesh no longer fits.
 * Update either waits until the cut rests, or compares its pose with the last applied one.
 * Requests go through Notify, which looks the surface up when it has none.
 */
#include "engine/navigation/NavMeshCut.h"

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavMeshSurface.h"

namespace engine {

void NavMeshCut::WorldBox(Vec3& worldCenter, Vec3& halfExtents, float& yawRadians) const {
  worldCenter = transform()->TransformPoint(center);
  halfExtents = glm::abs(size * transform()->lossyScale()) * 0.5f;
  yawRadians = transform()->eulerAngles().y * kDeg2Rad;
}

void NavMeshCut::Notify() {
  if (!surface_) surface_ = NavMeshSurface::Find(*this);
  if (NavMeshSurface* s = surface_.get()) s->RequestCutUpdate(*this);
}

void NavMeshCut::OnEnable() {
  seenChange_ = transform()->changeCount();
  lifted_ = false;
  Notify();
}

void NavMeshCut::OnDisable() {
  Notify();
}

void NavMeshCut::Update() {
  const unsigned change = transform()->changeCount();
  const double now = engine().clock().time;
  if (change == seenChange_) {
    // The 1e-9 keeps a rounding error in the clock's difference from costing an extra frame.
    if (lifted_ && now - movedAt_ + 1e-9 >= timeToStationary) {
      lifted_ = false;
      Notify();
    }
    return;
  }
  seenChange_ = change;
  if (carveOnlyStationary) {
    movedAt_ = now;
    // Only the first change of a move notifies; later ones just restart the wait.
    if (!lifted_) {
      lifted_ = true;
      Notify();
    }
    return;
  }
  Vec3 c, h;
  float yaw;
  WorldBox(c, h, yaw);
  const float turned = std::fabs(math::DeltaAngle(appliedYaw_ * kRad2Deg, yaw * kRad2Deg));
  if (math::Distance(c, appliedCenter_) >= updateDistance || turned >= updateAngle) Notify();
}

}  // namespace engine
