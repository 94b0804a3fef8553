#pragma once
// A box of `size` (local units, scaled by the object), centred on `center`.

#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider : public Collider {
 public:
  const char* typeName() const override { return "BoxCollider"; }
  Vec3 size{1};

 protected:
  std::unique_ptr<btCollisionShape> CreateShape(const Vec3& scale) override;
  ShapeKey shapeKey() const override { return {size.x, size.y, size.z, 0}; }
  float Volume(const Vec3& scale) const override;
};

}  // namespace engine
