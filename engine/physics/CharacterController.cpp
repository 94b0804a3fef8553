#include "engine/physics/CharacterController.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

using physics_detail::QueryFilter;
using physics_detail::SweepHit;
using physics_detail::WorldImpl;

namespace {

const Vec3 kUp(0, 1, 0);
constexpr int kSlideIterations = 4;
constexpr int kRecoverIterations = 4;

struct Touched {
  Collider* collider;
  Vec3 point;
  Vec3 normal;
};

// One attempt at a move: up (by the motion's rise, plus the step offset when
// stepping), across with sliding, then down (the motion's fall, plus what
// the step rose).
struct Attempt {
  WorldImpl& w;
  const btConvexShape& shape;
  const btConvexShape& cap;  // a sphere of the capsule's radius
  float capOffset;           // from the capsule's centre to its caps' centres
  QueryFilter filter;
  const physics_detail::Nearby* nearby;
  float skin;
  float cosSlope;
  float highestSupport;  // edges higher than this (the start's bottom plus the step offset) carry nothing
  Vec3 pos;
  unsigned flags = CollisionFlags::None;
  bool landedSteep = false;
  std::vector<Touched> touched;

  bool Walkable(const Vec3& n) const { return glm::dot(n, kUp) >= cosSlope - 1e-4f; }

  // Moves along delta until blocked, stopping skinWidth short of the surface.
  SweepHit Cast(const Vec3& delta) {
    const float len = glm::length(delta);
    if (len < 1e-6f) return {};
    SweepHit h;
    if (std::abs(delta.x) + std::abs(delta.z) < 1e-7f) {
      // Straight up or down only the leading cap can meet something new, and
      // a sphere sweeps at half the cost of the capsule.
      const Vec3 c = pos + kUp * (delta.y > 0 ? capOffset : -capOffset);
      h = w.Sweep(cap, c, c + delta, Quat(1, 0, 0, 0), filter, nearby);
    } else {
      h = w.Sweep(shape, pos, pos + delta, Quat(1, 0, 0, 0), filter, nearby);
    }
    if (!h.hit) {
      pos += delta;
      return h;
    }
    // To the contact, then skinWidth back out along the surface's normal.
    pos += delta * h.fraction + h.normal * skin;
    touched.push_back({h.collider, h.point, h.normal});
    return h;
  }

  // The capsule's round bottom resting on an edge reports a steep normal;
  // a short ray just beyond the edge tells a step's top from a steep ramp.
  bool SupportedByEdge(const SweepHit& h) const {
    if (h.point.y > highestSupport) return false;  // an edge above the step offset is a wall's top
    Vec3 out = h.point - pos;
    out.y = 0;
    if (glm::length2(out) < 1e-8f) return false;
    out = glm::normalize(out);
    const Vec3 from = h.point + out * 0.02f + kUp * 0.05f;
    RaycastHit below;
    // The top must be at the contact: a contact lower down lies on the step's face.
    return w.RayClosest(from, from - kUp * 0.15f, filter, &below) && Walkable(below.normal) &&
           std::abs(below.point.y - h.point.y) < 0.02f;
  }

  // Whether a contact lies on a real surface with that normal (a ramp) rather
  // than on an edge, where the round capsule sees a normal no surface has.
  bool OnSurface(const SweepHit& h) const {
    RaycastHit probe;
    return w.RayClosest(h.point + h.normal * 0.05f, h.point - h.normal * 0.05f, filter, &probe) &&
           glm::dot(probe.normal, h.normal) > 0.98f;
  }

  void Rise(float amount) {
    if (amount <= 0) return;
    if (Cast(kUp * amount).hit) flags |= CollisionFlags::Above;
  }

  void Across(Vec3 delta) {
    const Vec3 wanted = delta;
    for (int i = 0; i < kSlideIterations && glm::length2(delta) > 1e-10f; ++i) {
      const Vec3 before = pos;
      const SweepHit h = Cast(delta);
      if (!h.hit) return;
      Vec3 n = h.normal;
      // Above the step offset only a real slope may lift the capsule, not the top edge of a wall.
      if (Walkable(n) && (h.point.y <= highestSupport || OnSurface(h))) {
        flags |= CollisionFlags::Below;  // walking up a ramp
      } else {
        flags |= CollisionFlags::Sides;
        n.y = 0;  // a wall or a steep slope: it may not lift the capsule
        if (glm::length2(n) < 1e-8f) return;
        n = glm::normalize(n);
      }
      const Vec3 left = delta - (pos - before);
      delta = left - glm::dot(left, n) * n;
      if (glm::dot(delta, wanted) <= 0) return;  // into a corner
    }
  }

  void Fall(float amount) {
    Vec3 delta = -kUp * amount;
    for (int i = 0; i < kSlideIterations && glm::length2(delta) > 1e-10f; ++i) {
      const Vec3 before = pos;
      const SweepHit h = Cast(delta);
      if (!h.hit) return;
      flags |= CollisionFlags::Below;
      if (Walkable(h.normal) || SupportedByEdge(h)) {
        // Rest skinWidth above the support, not back along an edge's slanted
        // normal: that would undo a slow walk's step onto a kerb each frame.
        pos += (kUp - h.normal) * skin;
        return;
      }
      landedSteep = true;  // slide down it
      const Vec3 left = delta - (pos - before);
      delta = left - glm::dot(left, h.normal) * h.normal;
    }
  }
};

}  // namespace

std::unique_ptr<btCollisionShape> CharacterController::CreateShape(const Vec3&) {
  if (!(radius > 0) || !(height > 0)) {
    LogWarning(Str("CharacterController on '", gameObject()->name(), "' has radius ", radius, " and height ", height,
                   "; it collides with nothing"));
    return nullptr;
  }
  return std::make_unique<btCapsuleShape>(radius, std::max(height - 2 * radius, 0.0f));
}

float CharacterController::Volume(const Vec3&) const {
  const float straight = std::max(height - 2 * radius, 0.0f);
  return kPi * radius * radius * straight + 4.0f / 3.0f * kPi * radius * radius * radius;
}

unsigned CharacterController::Move(const Vec3& motion) {
  physics_detail::ColliderSlot& s = slot();
  if (!s.registered || !s.world) return flags_ = CollisionFlags::None;
  WorldImpl& w = s.world->impl();
  w.SyncIfNeeded();
  const auto keyBefore = s.key;
  w.SyncStandalone(*this);  // height, radius or centre may have changed (crouching)
  // Moved by someone else or reshaped: it may overlap anything, static or not.
  if (transform()->changeCount() != placedCount_ || s.key != keyBefore) clearAt_ = 0;
  if (w.structureDirty) w.Sync();
  if (!s.object || !s.shape || glm::length(motion) < minMoveDistance) {
    velocity_ = Vec3(0);
    return flags_ = CollisionFlags::None;
  }
  const auto& shape = static_cast<const btConvexShape&>(*s.shape);
  const btSphereShape cap(radius);
  const float capOffset = std::max(height * 0.5f - radius, 0.0f);
  Transform* t = transform();
  const Vec3 origin = t->position() + center;
  QueryFilter filter;
  filter.self = this;
  filter.triggers = false;
  const float cosSlope = std::cos(math::Clamp(slopeLimit, 0, 90) * kDeg2Rad);

  // First out of anything the capsule overlaps (a body or a door that moved
  // into it, a taller posture), so every sweep starts clear. Static geometry
  // that has not moved since the last clear move cannot overlap it.
  Vec3 begin = origin;
  unsigned recoveredFlags = CollisionFlags::None;
  std::vector<Touched> recovered;
  btCollisionObject& probe = *s.object;
  QueryFilter overlaps = filter;
  overlaps.staticSince = clearAt_;
  bool clear = false;
  for (int i = 0; i < kRecoverIterations; ++i) {
    probe.setWorldTransform(physics_detail::ToBt(begin, Quat(1, 0, 0, 0)));
    const auto pens = w.Penetrations(probe, overlaps);
    if (pens.empty()) {
      clear = true;
      break;
    }
    overlaps.staticSince = 0;
    Vec3 push(0);
    for (const auto& [c, p] : pens) {
      const float depth = glm::length(p);
      if (depth < 1e-6f) continue;
      const Vec3 n = p / depth;
      const float covered = glm::dot(push, n);
      if (covered < depth) push += n * (depth - covered);
      if (glm::dot(n, kUp) >= cosSlope) recoveredFlags |= CollisionFlags::Below;
      if (std::none_of(recovered.begin(), recovered.end(), [c = c](const Touched& x) { return x.collider == c; }))
        recovered.push_back({c, begin - n * radius, n});
    }
    if (glm::length2(push) < 1e-12f) break;
    begin += push + math::Normalized(push) * (skinWidth * 0.5f);
  }
  const Vec3 start = begin;

  const float rise = std::max(glm::dot(motion, kUp), 0.0f);
  const float fall = std::max(-glm::dot(motion, kUp), 0.0f);
  const Vec3 across = motion - kUp * glm::dot(motion, kUp);
  const float support = start.y - std::max(height * 0.5f, radius) + std::max(stepOffset, 0.0f) + 0.01f;
  // What an attempt's sweeps may meet lies within reach of the start: it is
  // gathered once, not found again by each sweep (one that reaches further,
  // pushed out by its skin, looks in the whole world).
  auto gather = [&](float step) {
    const float slack = 4 * skinWidth, side = glm::length(across) + slack;
    const Vec3 half(radius, capOffset + radius, radius);
    const Vec3 lo = start - half - Vec3(side, fall + step + slack, side);
    const Vec3 hi = start + half + Vec3(side, rise + step + slack, side);
    w.GatherNearby(physics_detail::ToBt(lo), physics_detail::ToBt(hi), filter, w.nearby);
  };
  auto run = [&](float step) {
    gather(step);
    Attempt a{w, shape, cap, capOffset, filter, &w.nearby, skinWidth, cosSlope, support, start};
    a.Rise(rise + step);
    const float stepped = std::clamp(a.pos.y - start.y - rise, 0.0f, step);
    a.Across(across);
    a.Fall(fall + stepped);
    return a;
  };
  // Walk first; only a grounded capsule that met a wall tries stepping over
  // it, and keeps the step if it got further and stands on walkable ground.
  Attempt flat = run(0);
  std::optional<Attempt> stepped;
  if (isGrounded() && stepOffset > 0 && (flat.flags & CollisionFlags::Sides) && glm::length2(across) > 1e-12f) {
    stepped.emplace(run(stepOffset));
    auto progress = [&](const Attempt& a) { return glm::dot(a.pos - start, across); };
    if (stepped->landedSteep || progress(*stepped) <= progress(flat) + 1e-6f) stepped.reset();
  }
  Attempt& result = stepped ? *stepped : flat;

  const Vec3 pos = result.pos;
  result.flags |= recoveredFlags;
  result.touched.insert(result.touched.begin(), recovered.begin(), recovered.end());

  const unsigned epochBefore = Transform::changeEpoch();
  t->SetPosition(pos - center);
  w.PlaceStandalone(*this);
  s.changeCount = placedCount_ = t->changeCount();
  clearAt_ = clear ? std::max<std::uint64_t>(w.staticMoves, 1) : 0;
  // Nothing else moved, so the world stays in sync without a full check
  // (not when children, which may carry colliders, moved along).
  if (w.syncedEpoch == epochBefore && t->childCount() == 0) w.syncedEpoch = Transform::changeEpoch();

  flags_ = result.flags;
  const float dt = engine().clock().deltaTime;
  velocity_ = dt > 0 ? (pos - origin) / dt : Vec3(0);

  // Each collider once, in the order it was touched.
  std::vector<Handle<Collider>> seen;
  std::vector<Touched> hits;
  for (const Touched& x : result.touched)
    if (std::none_of(hits.begin(), hits.end(), [&](const Touched& h) { return h.collider == x.collider; }))
      hits.push_back(x);
  for (const Touched& x : hits) seen.emplace_back(x.collider);
  const float len = glm::length(motion);
  for (std::size_t i = 0; i < hits.size(); ++i) {
    Collider* c = seen[i].get();
    if (!c || !gameObject()->activeInHierarchy()) continue;
    ControllerColliderHit hit;
    hit.controller = this;
    hit.collider = c;
    hit.rigidbody = c->attachedRigidbody();
    hit.gameObject = c->gameObject();
    hit.transform = c->transform();
    hit.point = hits[i].point;
    hit.normal = hits[i].normal;
    hit.moveDirection = len > 0 ? motion / len : Vec3(0);
    hit.moveLength = len;
    std::vector<Handle<Component>> receivers;
    for (auto& comp : gameObject()->components())
      if (comp.get() != t) receivers.emplace_back(comp.get());
    for (auto& r : receivers)
      if (Component* comp = r.get(); comp && !comp->destroying()) comp->OnControllerColliderHit(hit);
  }
  return flags_;
}

}  // namespace engine
