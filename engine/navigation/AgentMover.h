#pragma once
// How a path-following agent's body moves. A component on the agent's
// object that implements AgentMover (the physics character controller) is
// used; without one the agent's own SurfaceMover keeps the feet on the
// navigation mesh.

#include <DetourNavMesh.h>

#include "engine/core/Math.h"

namespace engine {

class NavAgent;

// The agent's capsule, in the local space of its object (origin at the feet).
struct AgentCapsule {
  float radius = 0.3f;
  float height = 1.55f;
  Vec3 center{0, 0.775f, 0};
};

class AgentMover {
 public:
  virtual ~AgentMover() = default;
  // Moves the body by `delta` as walking does (collisions, ground) and
  // returns where its feet end up.
  virtual Vec3 Move(const Vec3& delta) = 0;
  // Puts the feet at `position` at once: climbing, jumping, teleports.
  virtual void Warp(const Vec3& position) = 0;
  virtual bool grounded() const { return true; }
  // The agent's capsule changed (a change of posture).
  virtual void SetCapsule(const AgentCapsule& /*capsule*/) {}
};

// Moves along the mesh surface with Detour: walls stop it, the feet follow
// the mesh's height.
class SurfaceMover final : public AgentMover {
 public:
  explicit SurfaceMover(NavAgent& agent) : agent_(agent) {}
  Vec3 Move(const Vec3& delta) override;
  void Warp(const Vec3& position) override;
  // The mesh changed: the remembered polygon may be gone.
  void Forget() { ref_ = 0; }

 private:
  NavAgent& agent_;
  dtPolyRef ref_ = 0;
};

}  // namespace engine
