#include "engine/physics/BoxCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsInternal.h"

namespace engine {

std::unique_ptr<btCollisionShape> BoxCollider::CreateShape(const Vec3& scale) {
  const Vec3 half = glm::abs(size * scale) * 0.5f;
  if (!(half.x > 0 && half.y > 0 && half.z > 0)) {
    LogWarning(Str("BoxCollider on '", gameObject()->name(), "' has a size of zero; it collides with nothing"));
    return nullptr;
  }
  auto box = std::make_unique<btBoxShape>(physics_detail::ToBt(half));
  // Bullet keeps its margin inside the box; thin boxes need a thinner one.
  box->setMargin(std::min(0.04f, 0.2f * std::min({half.x, half.y, half.z})));
  return box;
}

float BoxCollider::Volume(const Vec3& scale) const {
  const Vec3 s = glm::abs(size * scale);
  return s.x * s.y * s.z;
}

}  // namespace engine
