#pragma once
// A box that cuts the walkable area while this component is enabled (a
// closed locked door, a standing scaffold). Switching it, or moving it
// farther than the update thresholds, re-makes the tiles under it within
// a frame or two. The box turns with the object's yaw only. A cut that only
// counts where its object comes to rest (a vehicle's load space) can lift
// while the object moves, instead of re-making tiles all along its way.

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
  // Lifted while the object moves; cuts again once it has kept still for
  // `timeToStationary` seconds of game time.
  bool carveOnlyStationary = false;
  float timeToStationary = 0.5f;

  // Whether the cut is in the mesh's way now: on, and not lifted while moving.
  bool cutting() const { return isActiveAndEnabled() && !lifted_; }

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
  bool lifted_ = false;
  double movedAt_ = 0;  // game time of the last move seen, while lifted
};

}  // namespace engine
