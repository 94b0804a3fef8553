#pragma once
// A sphere of `radius`, scaled by the largest axis of the object's scale.

#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider : public Collider {
 public:
  const char* typeName() const override { return "SphereCollider"; }
  float radius = 0.5f;

 protected:
  std::unique_ptr<btCollisionShape> CreateShape(const Vec3& scale) override;
  ShapeKey shapeKey() const override { return {radius, 0, 0, 0}; }
  float Volume(const Vec3& scale) const override;
};

}  // namespace engine
