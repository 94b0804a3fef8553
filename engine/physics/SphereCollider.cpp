/*
 * Builds the Bullet sphere for a collider and reports its volume, both from the same scaled
 * radius.
 */
#include "engine/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsInternal.h"

namespace engine {

namespace {
float ScaledRadius(float radius, const Vec3& scale) {
  // Absolute values keep mirrored objects valid: radius 0.5 at scale (1, -3, 2) gives 1.5.
  return radius * std::max({std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)});
}
}  // namespace

std::unique_ptr<btCollisionShape> SphereCollider::CreateShape(const Vec3& scale) {
  const float r = ScaledRadius(radius, scale);
  // Written as a negated comparison so that NaN is rejected along with zero and negative radii.
  if (!(r > 0)) {
    LogWarning(Str("SphereCollider on '", gameObject()->name(), "' has a radius of zero; it collides with nothing"));
    return nullptr;
  }
  return std::make_unique<btSphereShape>(r);
}

float SphereCollider::Volume(const Vec3& scale) const {
  const float r = ScaledRadius(radius, scale);
  return 4.0f / 3.0f * kPi * r * r * r;
}

}  // namespace engine
