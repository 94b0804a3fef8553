/*
 * Walks an agent along a planned corridor of mesh polygons, one step per Update. Update binds the
 * mesh, takes in moves made by others, then either continues a link crossing or plans when due and
 * follows the path. Each step passes through FinalizeMovement, and the position the mover reports,
 * not the one asked for, becomes simulated_ and feeds the corridor. The corridor holds polygon
 * references, so a changed mesh or a large outside move drops it. Hooks run in the middle of this
 * work, so the state they may read or change is set beforehand.
 */
#include "engine/navigation/NavAgent.h"

#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavMeshLink.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/physics/CharacterController.h"

namespace engine {

namespace {
constexpr int kMaxCorridor = 512;
constexpr int kMaxCorners = 8;
constexpr float kInf = std::numeric_limits<float>::infinity();
// A body moved by someone else by more than this is planned for afresh.
constexpr float kResyncDistance = 0.5f;

Vec3 V(const float* p) {
  return {p[0], p[1], p[2]};
}
Vec3 Flat(const Vec3& v) {
  return {v.x, 0, v.z};
}
float FlatDistance(const Vec3& a, const Vec3& b) {
  return glm::length(Flat(a - b));
}
}  // namespace

NavAgent::NavAgent() : surfaceMover_(*this) {
  corridor_.init(kMaxCorridor);
}

NavAgent::~NavAgent() = default;

void NavAgent::Awake() {
  // Both start at the body's place, so the first SyncWithBody does not take it for an outside
  // move.
  simulated_ = bodySeenAt_ = transform()->position();
  UpdateFilter();
}

void NavAgent::OnEnable() {
  // The world went on while this was off.
  if (hasDestination_) replanRequested_ = true;
}

Vec3 NavAgent::feetPosition() const {
  return transform()->position();
}

// An AgentMover component wins over a CharacterController, and the surface mover is the fallback.
// The lookup runs on each call, so components added or removed later take effect, and the wrapper
// is remade when the controller is a different one.
AgentMover& NavAgent::mover() {
  if (auto* m = gameObject()->GetComponent<AgentMover>()) return *m;
  if (auto* c = gameObject()->GetComponent<CharacterController>()) {
    if (!characterMover_ || characterMover_->controller() != c) {
      characterMover_ = std::make_unique<CharacterMover>(*c);
    }
    return *characterMover_;
  }
  return surfaceMover_;
}

// Follows the same order as mover(), but being const it asks the controller directly instead of
// making a wrapper.
bool NavAgent::grounded() const {
  if (auto* m = gameObject()->GetComponent<AgentMover>()) return m->grounded();
  if (auto* c = gameObject()->GetComponent<CharacterController>()) return c->isGrounded();
  return surfaceMover_.grounded();
}

void NavAgent::SetCapsule(const AgentCapsule& capsule) {
  // Kept here as well because SurfaceMover reads the capsule from the agent.
  capsule_ = capsule;
  mover().SetCapsule(capsule);
}

NavMeshSurface* NavAgent::surface() const {
  return surface_.get();
}

NavMesh* NavAgent::navMesh() const {
  NavMeshSurface* s = surface_.get();
  return s ? s->mesh() : nullptr;
}

void NavAgent::SetDestination(const Vec3& point) {
  destination_ = point;
  hasDestination_ = true;
  reached_ = false;
  replanRequested_ = true;
}

void NavAgent::ClearDestination() {
  hasDestination_ = false;
  reached_ = false;
  replanRequested_ = false;
  DropPath();
}

// Leaves the destination alone, so a caller can ask for a new plan. The corridor is left with
// polygon 0, which is why hasPath_ guards its use.
void NavAgent::DropPath() {
  hasPath_ = false;
  corridor_.reset(0, &simulated_.x);
  velocity_ = Vec3(0);
  onLastPart_ = true;
  remainingDistance_ = 0;
}

void NavAgent::SearchPath() {
  // BindMesh goes first because Plan uses the mesh without checking it.
  if (BindMesh() && hasDestination_ && !traversing_) Plan();
}

void NavAgent::Teleport(const Vec3& feet) {
  mover().Warp(feet);
  surfaceMover_.Forget();
  // Read back from the transform, since the mover decides where the body ends up. Setting both
  // keeps SyncWithBody from seeing the teleport as someone else's move.
  simulated_ = bodySeenAt_ = transform()->position();
  traversing_ = false;
  DropPath();
  replanRequested_ = hasDestination_;
}

// Moves only the agent's own position and the start of its corridor; the body stays where it is.
void NavAgent::SetSimulatedPosition(const Vec3& position) {
  simulated_ = position;
  if (hasPath_ && !traversing_)
    if (NavMesh* mesh = navMesh()) corridor_.movePosition(&simulated_.x, &mesh->query(), &filter_);
}

bool NavAgent::inCrouchArea() const {
  NavMesh* mesh = navMesh();
  if (!mesh) return false;
  // On a path the corridor already knows the polygon underfoot; otherwise the mesh is searched
  // around the feet.
  dtPolyRef ref = hasPath_ ? corridor_.getFirstPoly() : 0;
  Vec3 nearest;
  if (!ref)
    mesh->FindNearest(simulated_, Vec3(capsule_.radius * 2, capsule_.height, capsule_.radius * 2), filter_, ref,
                      nearest);
  return ref && mesh->AreaOf(ref) == kNavAreaCrouch;
}

// Update calls this every frame, so changes to canCrouch and crouchAreaCost need no setter.
void NavAgent::UpdateFilter() {
  filter_.setIncludeFlags(std::uint16_t(kNavFlagWalk | kNavFlagLink | (canCrouch ? kNavFlagCrouch : 0)));
  filter_.setExcludeFlags(kNavFlagDisabled);
  filter_.setAreaCost(kNavAreaWalk, 1.0f);
  // At a cost of 2, a crawl of 3 metres counts as 6. Values below 1 are raised to 1, because
  // Detour's search estimates the distance left as if each metre cost about 1.
  filter_.setAreaCost(kNavAreaCrouch, std::max(1.0f, crouchAreaCost));
  filter_.setAreaCost(kNavAreaLadder, 1.0f);
  filter_.setAreaCost(kNavAreaJump, 1.0f);
}

bool NavAgent::BindMesh() {
  NavMeshSurface* s = surface_.get();
  if (!s || !s->mesh()) {
    s = NavMeshSurface::Find(*this);
    surface_ = s;
  }
  if (!s || !s->mesh()) {
    if (hasPath_) DropPath();
    // With this cleared, the same surface coming back counts as a change even at an unchanged
    // revision, and the destination is planned again.
    boundSurface_.reset();
    return false;
  }
  if (boundSurface_.get() != s || s->revision() != boundRevision_) {
    // Polygons may have been re-made: the corridor is stale.
    boundSurface_ = s;
    boundRevision_ = s->revision();
    surfaceMover_.Forget();
    if (hasPath_) DropPath();
    if (hasDestination_) replanRequested_ = true;
  }
  return true;
}

void NavAgent::SyncWithBody() {
  const Vec3 p = transform()->position();
  // bodySeenAt_ is where the agent's own last step left the body, so a difference comes from
  // elsewhere. The limit is squared: it ignores moves under 0.00001.
  if (glm::length2(p - bodySeenAt_) < 1e-10f) return;
  // Someone else moved the body (a tween, a push, a teleport).
  const float moved = glm::length(p - bodySeenAt_);
  simulated_ = bodySeenAt_ = p;
  surfaceMover_.Forget();  // its polygon may no longer be under the feet
  // A crossing steers by link_ and not by the corridor, so there is nothing more to correct.
  if (traversing_) return;
  // A push of 0.2 only shifts the corridor's start; one of 0.8 drops the path and plans again if
  // there is a destination.
  if (moved > kResyncDistance) {
    if (hasPath_) DropPath();
    replanRequested_ = hasDestination_;
  } else if (hasPath_) {
    corridor_.movePosition(&simulated_.x, &navMesh()->query(), &filter_);
  }
}

void NavAgent::Update() {
  const float dt = Time::deltaTime();
  UpdateFilter();
  // Must come before the steps below, which use the mesh without a null check.
  if (!BindMesh()) {
    velocity_ = Vec3(0);
    return;
  }
  SyncWithBody();
  if (traversing_) {
    AdvanceLink(dt);
    return;
  }
  // While canSearch is off, a requested plan stays pending. Periodic plans go on after arrival
  // too, but reached_ keeps them from reporting it twice.
  if (canSearch && hasDestination_ && (replanRequested_ || Time::time() >= nextRepathTime_)) Plan();
  // A zero dt has to stop here, because the velocity is found by dividing by it.
  if (!hasPath_ || dt <= 0) {
    velocity_ = Vec3(0);
    return;
  }
  FollowPath(dt);
}

void NavAgent::Plan() {
  // Cleared before the hook runs, so a SetDestination made from OnPathComplete is not lost.
  replanRequested_ = false;
  nextRepathTime_ = Time::time() + repathRate;
  NavMesh* mesh = navMesh();
  NavPath path = mesh->FindPath(simulated_, destination_, filter_, pathOptions);
  if (path.found) {
    // reset places the corridor's start and cuts it to one polygon, so it has to come before
    // setCorridor fills in the rest.
    corridor_.reset(path.polys.front(), &path.start.x);
    corridor_.setCorridor(&path.end.x, path.polys.data(), int(path.polys.size()));
    hasPath_ = true;
    steeringTarget_ = path.corners.size() > 1 ? path.corners[1] : path.end;
  } else {
    DropPath();
    if (!path.error.empty()) Log::Debug(logCategory(), "no path: " + path.error);
  }
  // The hook gets the local path, so planning again from inside it cannot change the path it is
  // reading.
  lastPath_ = path;
  OnPathComplete(path);
}

Quat NavAgent::TurnTowards(const Vec3& direction, float dt) const {
  const Quat current = transform()->rotation();
  const Vec3 flat = Flat(direction);
  // A direction with no flat part cannot be normalised, so the current rotation is kept.
  if (!enableRotation || glm::length2(flat) < 1e-10f) return current;
  return math::RotateTowards(current, math::LookRotation(glm::normalize(flat)), rotationSpeed * dt);
}

void NavAgent::FollowPath(float dt) {
  NavMesh* mesh = navMesh();
  dtNavMeshQuery* q = &mesh->query();
  float cv[kMaxCorners * 3];
  unsigned char cf[kMaxCorners];
  dtPolyRef cp[kMaxCorners];
  int n = corridor_.findCorners(cv, cf, cp, kMaxCorners, q, &filter_);
  if (n > 0) {
    // Cut the corner when the one after next is already in sight.
    corridor_.optimizePathVisibility(&cv[std::min(1, n - 1) * 3], capsule_.radius * 30.0f, q, &filter_);
    // The shortcut may have changed the corridor, so the corners are fetched again.
    n = corridor_.findCorners(cv, cf, cp, kMaxCorners, q, &filter_);
  }

  const dtPolyRef* polys = corridor_.getPath();
  int linksAhead = 0;
  for (int i = 0; i < corridor_.getPathCount(); ++i)
    if (mesh->IsLink(polys[i])) ++linksAhead;
  onLastPart_ = linksAhead == 0;

  const Vec3 pos = simulated_;
  const Vec3 end = V(corridor_.getTarget());
  steeringTarget_ = n > 0 ? V(cv) : end;
  remainingDistance_ = 0;
  Vec3 from = pos;
  // Sums only the corners fetched, at most kMaxCorners, so on a path with more bends this is the
  // length up to the last of them.
  for (int i = 0; i < n; ++i) {
    remainingDistance_ += glm::length(V(&cv[i * 3]) - from);
    from = V(&cv[i * 3]);
  }
  if (n == 0) remainingDistance_ = glm::length(end - pos);

  float toEnd = kInf;
  // toEnd stays infinite while a link lies ahead or the height differs too much. With a height of
  // 1.55, an agent 3 metres below its goal has not arrived, however close it is when measured
  // flat.
  if (onLastPart_ && std::fabs(pos.y - end.y) <= std::max(capsule_.height, 1.0f)) toEnd = FlatDistance(pos, end);
  if (toEnd <= endReachedDistance) {
    velocity_ = Vec3(0);
    if (!reached_) {
      reached_ = true;
      OnTargetReached();
    }
    return;
  }
  // Checked after arrival, so a stopped agent already within reach still reports it.
  if (!canMove || isStopped) {
    velocity_ = Vec3(0);
    return;
  }

  // Only the very next corner can start a link. moveOverOffmeshConnection also moves the corridor
  // on past the link, so the path can be followed from the far side afterwards.
  if (n > 0 && (cf[0] & DT_STRAIGHTPATH_OFFMESH_CONNECTION) && FlatDistance(pos, V(cv)) <= linkTriggerDistance) {
    dtPolyRef refs[2];
    float start[3], finish[3];
    if (corridor_.moveOverOffmeshConnection(cp[0], refs, start, finish, q)) {
      StartLink(cp[0], V(start), V(finish));
      AdvanceLink(dt);
      return;
    }
  }

  float speed = maxSpeed;
  // With slowdownDistance 0.6 and 0.3 left, speed is halved. The floor of a tenth keeps the agent
  // from slowing to a standstill short of the end.
  if (onLastPart_ && slowdownDistance > 0 && toEnd < slowdownDistance)
    speed *= std::max(toEnd / slowdownDistance, 0.1f);
  // Walk the corners with this frame's budget, stopping at the end or at a link.
  float budget = speed * dt;
  Vec3 next = pos;
  // A budget of 0.1 with the corner 0.04 away reaches the corner and spends the other 0.06 towards
  // the next one.
  for (int i = 0; i < n && budget > 1e-6f; ++i) {
    const Vec3 corner = V(&cv[i * 3]);
    const float len = FlatDistance(corner, next);
    if (len <= budget) {
      next = corner;
      budget -= len;
      if (cf[i] & (DT_STRAIGHTPATH_END | DT_STRAIGHTPATH_OFFMESH_CONNECTION)) break;
    } else {
      next += (corner - next) * (budget / len);
      budget = 0;
    }
  }
  FinalizeMovement(next, TurnTowards(next - pos, dt));
  // Tested again because an overridden FinalizeMovement may have dropped the path or teleported
  // the agent.
  if (hasPath_ && !traversing_) corridor_.movePosition(&simulated_.x, q, &filter_);
  // Taken from the distance really covered, so a body held back by a wall shows a lower velocity.
  velocity_ = (simulated_ - pos) / dt;
}

void NavAgent::FinalizeMovement(const Vec3& nextPosition, const Quat& nextRotation) {
  AgentMover& m = mover();
  // A crossing leaves the mesh surface, so the body is placed directly; a normal step lets the
  // mover cut it short.
  if (traversing_) {
    m.Warp(nextPosition);
    simulated_ = nextPosition;
  } else {
    simulated_ = m.Move(nextPosition - simulated_);
  }
  transform()->SetRotation(nextRotation);
  // Recorded last, so the next SyncWithBody does not mistake this step for an outside move.
  bodySeenAt_ = transform()->position();
}

void NavAgent::StartLink(dtPolyRef ref, const Vec3& start, const Vec3& end) {
  NavMesh* mesh = navMesh();
  // Starts from a blank record, so nothing of an earlier link remains when the mesh has no
  // description for ref.
  link_ = NavLinkTraversal{};
  if (const NavLinkDesc* desc = mesh->LinkOf(ref)) {
    link_.id = desc->id;
    link_.kind = desc->kind;
    if (NavMeshSurface* s = surface_.get()) link_.link = s->LinkComponent(desc->id);
  }
  link_.start = start;
  link_.end = end;
  traversing_ = true;
  approachingLink_ = true;
  linkProgress_ = 0;
  onLastPart_ = false;
  OnOffMeshLinkStart(link_);
}

// Works in two phases that share one frame's budget: first straight to the link's start, then
// along the link by linkProgress_. What is left after reaching the start is spent on the link at
// once.
void NavAgent::AdvanceLink(float dt) {
  if (!canMove || isStopped || dt <= 0) {
    velocity_ = Vec3(0);
    return;
  }
  const Vec3 pos = simulated_;
  float budget = maxSpeed * dt;
  Vec3 next = pos;
  if (approachingLink_) {
    const float len = glm::length(link_.start - pos);
    if (len <= budget) {
      next = link_.start;
      budget -= len;
      approachingLink_ = false;
    } else {
      next = pos + (link_.start - pos) * (budget / len);
      budget = 0;
    }
  }
  if (!approachingLink_ && budget > 0) {
    // The minimum length avoids dividing by zero when both ends coincide. On a link of 2 metres, a
    // budget of 0.1 adds 0.05 to the progress.
    const float len = std::max(glm::length(link_.end - link_.start), 1e-3f);
    linkProgress_ = std::min(1.0f, linkProgress_ + budget / len);
    const float t = linkProgress_;
    next = link_.start + (link_.end - link_.start) * t;
    // The arc is 0 at both ends and highest halfway: with jumpArcHeight 0.5 it adds 0.375 at t =
    // 0.25 and 0.5 at t = 0.5.
    if (link_.kind == NavLinkKind::Jump) next.y += 4.0f * jumpArcHeight * t * (1.0f - t);
  }
  steeringTarget_ = approachingLink_ ? link_.start : link_.end;
  FinalizeMovement(next, TurnTowards(link_.end - link_.start, dt));
  velocity_ = (simulated_ - pos) / dt;
  if (!approachingLink_ && linkProgress_ >= 1.0f) {
    traversing_ = false;
    surfaceMover_.Forget();
    // traversing_ is already off and the link copied, so the hook may teleport or set a
    // destination without disturbing what it was given.
    const NavLinkTraversal done = link_;
    OnOffMeshLinkEnd(done);
  }
}

// During a crossing the list ends at the link's far side. Without a mesh or a path it holds just
// the agent's position.
std::vector<Vec3> NavAgent::RemainingPath() const {
  std::vector<Vec3> points{simulated_};
  NavMesh* mesh = navMesh();
  if (traversing_) {
    if (approachingLink_) points.push_back(link_.start);
    points.push_back(link_.end);
    return points;
  }
  if (!mesh || !hasPath_) return points;
  std::vector<float> verts(kMaxCorridor * 3);
  int n = 0;
  mesh->query().findStraightPath(corridor_.getPos(), corridor_.getTarget(), corridor_.getPath(),
                                 corridor_.getPathCount(), verts.data(), nullptr, nullptr, &n, kMaxCorridor);
  for (int i = 0; i < n; ++i) points.push_back(V(&verts[i * 3]));
  return points;
}

}  // namespace engine
