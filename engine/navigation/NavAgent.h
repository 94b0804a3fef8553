#pragma once
// The path-following agent: given a destination it plans a path over the
// scene's navigation mesh, re-plans on a period, when the destination is set
// and when the mesh changes (a cut switched), walks the path through its
// mover, slows to arrive, turns towards its motion while allowed, and
// crosses off-mesh links (ladders, jumps), saying so while it is on one.
//
// Subclasses react through the virtual hooks, called from Update:
//   OnPathComplete(path)           after every plan, with or without a path
//   OnTargetReached()              once per destination, within endReachedDistance
//   FinalizeMovement(pos, rot)     applies a step; override and skip the base to refuse it
//   OnOffMeshLinkStart/End(link)   around a link's traversal
//
// Positions are the feet: the object's origin.

#include <memory>
#include <vector>

#include <DetourNavMeshQuery.h>
#include <DetourPathCorridor.h>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/TypeRegistry.h"
#include "engine/navigation/AgentMover.h"
#include "engine/navigation/CharacterMover.h"
#include "engine/navigation/NavMesh.h"

namespace engine {

class NavMeshSurface;
class NavMeshLink;

struct NavLinkTraversal {
  unsigned id = 0;
  NavLinkKind kind = NavLinkKind::Ladder;
  Vec3 start{0};  // where this crossing begins and ends (a two-way link may be taken backwards)
  Vec3 end{0};
  Handle<NavMeshLink> link;
};

class NavAgent : public Component {
 public:
  NavAgent();
  ~NavAgent() override;
  const char* typeName() const override { return "NavAgent"; }

  float maxSpeed = 1.0f;            // metres per second
  float endReachedDistance = 0.3f;  // arrival tolerance, measured flat
  float slowdownDistance = 0.6f;    // starts slowing this far from the end
  float rotationSpeed = 360.0f;     // degrees per second
  float repathRate = 0.5f;          // seconds between re-plans
  bool canMove = true;
  bool canSearch = true;
  bool isStopped = false;
  bool enableRotation = true;
  bool canCrouch = true;             // may use the crawl passages
  float crouchAreaCost = 2.0f;       // how much longer a crawl passage counts
  float linkTriggerDistance = 0.3f;  // how close to a link's start it takes the link
  float jumpArcHeight = 0.5f;
  NavPathOptions pathOptions;

  // A new trip: the next Update plans it, and arrival is reported again.
  void SetDestination(const Vec3& point);
  void ClearDestination();
  const Vec3& destination() const { return destination_; }
  bool hasDestination() const { return hasDestination_; }
  // Plans now instead of at the next Update (even with canSearch off).
  void SearchPath();
  // Puts the agent there at once; a destination is planned again.
  void Teleport(const Vec3& feet);

  bool hasPath() const { return hasPath_; }
  const NavPath& lastPath() const { return lastPath_; }
  bool reachedDestination() const { return reached_; }
  bool traversingOffMeshLink() const { return traversing_; }
  const NavLinkTraversal& currentLink() const { return link_; }
  Vec3 steeringTarget() const { return steeringTarget_; }
  // No off-mesh link lies between the agent and the end of its path.
  bool onLastPartOfPath() const { return onLastPart_; }
  float remainingDistance() const { return remainingDistance_; }
  Vec3 velocity() const { return velocity_; }
  Vec3 feetPosition() const;
  // Where the agent's own motion has got to; the body follows it through
  // FinalizeMovement, unless a subclass refuses the step.
  Vec3 simulatedPosition() const { return simulated_; }
  void SetSimulatedPosition(const Vec3& position);
  bool inCrouchArea() const;
  bool grounded() const;

  const AgentCapsule& capsule() const { return capsule_; }
  void SetCapsule(const AgentCapsule& capsule);
  AgentMover& mover();

  NavMeshSurface* surface() const;
  NavMesh* navMesh() const;
  const dtQueryFilter& queryFilter() const { return filter_; }
  // From the agent along the rest of its path to the end (for drawing).
  std::vector<Vec3> RemainingPath() const;

  void Awake() override;
  void OnEnable() override;
  void Update() override;

  // The authored fields, for subclasses to list first.
  static void Reflect(TypeBuilder<NavAgent>& t);

 protected:
  virtual void OnPathComplete(const NavPath& /*path*/) {}
  virtual void OnTargetReached() {}
  virtual void FinalizeMovement(const Vec3& nextPosition, const Quat& nextRotation);
  virtual void OnOffMeshLinkStart(const NavLinkTraversal& /*link*/) {}
  virtual void OnOffMeshLinkEnd(const NavLinkTraversal& /*link*/) {}

 private:
  bool BindMesh();
  void SyncWithBody();
  void UpdateFilter();
  void Plan();
  void FollowPath(float dt);
  void StartLink(dtPolyRef ref, const Vec3& start, const Vec3& end);
  void AdvanceLink(float dt);
  Quat TurnTowards(const Vec3& direction, float dt) const;
  void DropPath();

  SurfaceMover surfaceMover_;
  std::unique_ptr<CharacterMover> characterMover_;  // made for a character controller on the object
  AgentCapsule capsule_;
  dtQueryFilter filter_;
  dtPathCorridor corridor_;
  Handle<NavMeshSurface> surface_;
  Handle<NavMeshSurface> boundSurface_;
  unsigned boundRevision_ = 0;

  Vec3 destination_{0};
  bool hasDestination_ = false;
  bool replanRequested_ = false;
  double nextRepathTime_ = 0;
  NavPath lastPath_;
  bool hasPath_ = false;
  bool reached_ = false;

  bool traversing_ = false;
  bool approachingLink_ = false;
  float linkProgress_ = 0;
  NavLinkTraversal link_;

  Vec3 simulated_{0};
  Vec3 bodySeenAt_{0};
  Vec3 steeringTarget_{0};
  Vec3 velocity_{0};
  bool onLastPart_ = true;
  float remainingDistance_ = 0;
};

}  // namespace engine
