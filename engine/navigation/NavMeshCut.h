#pragma once
// A box that cuts the walkable area while this component is enabled (a
// closed locked door, a standing scaffold). Switching it, or moving it
// farther than the update thresholds, re-makes the tiles under it within
// a frame or two. The box turns with the object's yaw only.

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class NavMeshSurface;

class NavMeshCut : public Component {
 public:
  const char* typeName() const override { return "NavMeshCut"; }

  Vec3 center{0};               // local
  Vec3 size{1, 2, 1};           // local, full extents
  float updateDistance = 0.1f;  // a moving cut is re-applied once it moved this far
  float updateAngle = 5.0f;     // or turned this many degrees

  void WorldBox(Vec3& worldCenter, Vec3& halfExtents, float& yawRadians) const;

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  friend class NavMeshSurface;
  void Notify();

  Handle<NavMeshSurface> surface_;
  int id_ = 0;  // given by the surface
  Vec3 appliedCenter_{0};
  float appliedYaw_ = 0;
  unsigned seenChange_ = ~0u;
};

}  // namespace engine
