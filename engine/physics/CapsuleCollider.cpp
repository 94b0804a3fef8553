/*
 * Turns the authored radius, height and direction plus the object's scale into one radius and
 * straight length, from which both the Bullet shape and the volume are made.
 */
#include "engine/physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsInternal.h"

namespace engine {

namespace {
// Radius and straight length between the caps at the given scale.
void Dimensions(const CapsuleCollider& c, int axis, const Vec3& scale, float& r, float& straight) {
  const Vec3 s = glm::abs(scale);
  const float along = axis == 0 ? s.x : axis == 1 ? s.y : s.z;
  // The caps stay round, so the larger cross scale wins: along Y, scale (2, 1, 3) turns radius 0.5
  // into 1.5.
  const float across = axis == 0 ? std::max(s.y, s.z) : axis == 1 ? std::max(s.x, s.z) : std::max(s.x, s.y);
  r = c.radius * across;
  // Height includes both caps: 2 with radius 0.5 at scale 1 leaves 1; a height below the diameter
  // leaves 0, a sphere.
  straight = std::max(c.height * along - 2 * r, 0.0f);
}
}  // namespace

std::unique_ptr<btCollisionShape> CapsuleCollider::CreateShape(const Vec3& scale) {
  int axis = direction;
  if (axis < 0 || axis > 2) {
    LogWarning(
        Str("CapsuleCollider on '", gameObject()->name(), "' has direction ", direction, " (0 X, 1 Y, 2 Z); using Y"));
    axis = 1;
  }
  float r, straight;
  Dimensions(*this, axis, scale, r, straight);
  // Negated so that a NaN radius is rejected too.
  if (!(r > 0)) {
    LogWarning(Str("CapsuleCollider on '", gameObject()->name(), "' has a radius of zero; it collides with nothing"));
    return nullptr;
  }
  if (axis == 0) return std::make_unique<btCapsuleShapeX>(r, straight);
  if (axis == 2) return std::make_unique<btCapsuleShapeZ>(r, straight);
  return std::make_unique<btCapsuleShape>(r, straight);
}

float CapsuleCollider::Volume(const Vec3& scale) const {
  float r, straight;
  Dimensions(*this, std::clamp(direction, 0, 2), scale, r, straight);
  // A cylinder plus two half-sphere caps, which make one whole sphere.
  return kPi * r * r * straight + 4.0f / 3.0f * kPi * r * r * r;
}

}  // namespace engine
