#pragma once
// A capsule: `height` is the total length, caps included, along the local
// axis `direction` (0 X, 1 Y, 2 Z).

#include "engine/physics/Collider.h"

namespace engine {

class CapsuleCollider : public Collider {
 public:
  const char* typeName() const override { return "CapsuleCollider"; }
  float radius = 0.5f;
  float height = 2.0f;
  int direction = 1;

 protected:
  std::unique_ptr<btCollisionShape> CreateShape(const Vec3& scale) override;
  ShapeKey shapeKey() const override { return {radius, height, float(direction), 0}; }
  float Volume(const Vec3& scale) const override;
};

}  // namespace engine
