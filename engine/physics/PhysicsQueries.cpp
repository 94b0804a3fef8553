// Rays, sweeps and overlap tests against the Bullet world.

#include <BulletCollision/CollisionShapes/btTriangleShape.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkConvexCast.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/physics/ClosedFormCasts.h"
#include "engine/physics/Collider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {
namespace physics_detail {

namespace {

// Bullet wants finite rays; 10 km is beyond any location.
constexpr float kFarQuery = 10000.0f;

// Bullet hands over normals in either the object's space or the world's, and says which. Turning
// one into world space needs just the rotation, as a normal is a direction and must not pick up
// the object's position.
btVector3 WorldNormal(const btCollisionObject* o, const btVector3& n, bool inWorld) {
  return (inWorld ? n : o->getWorldTransform().getBasis() * n).normalized();
}

// For compound shapes Bullet puts the child's index in the field that otherwise holds a triangle
// number. The type check keeps a box inside a body from reporting that index as a triangle.
int TriangleOf(const Collider* c, int index) {
  return dynamic_cast<const MeshCollider*>(c) ? index : -1;
}

// A ray from `from` along `delta`, tested against axis-aligned boxes.
class RayThroughBoxes {
 public:
  RayThroughBoxes(const btVector3& from, const btVector3& delta) : from_(from) {
    // On a 10 m ray this is 0.01 / 10 = 0.001. The lower bound on the length keeps a ray of no
    // length from dividing by zero.
    margin = btScalar(0.01f) / std::max(delta.length(), btScalar(1e-6f));
    for (int i = 0; i < 3; ++i) {
      // An axis the ray does not move along gets a huge finite factor. With the start at 0 and a
      // box from 2 to 3, the entry becomes 2e30, past any limit, so the box is missed; with the
      // start between the bounds, the axis sets no limit. Infinity would give NaN for a start
      // exactly on a face.
      inv_[i] = delta[i] != 0 ? 1 / delta[i] : btScalar(1e30f);
      nearSide_[i] = delta[i] < 0 ? 1 : 0;
    }
  }
  // The part of the ray inside the box, as fractions of it clipped to [0, limit]; false when there is none.
  bool Span(const btDbvtAabbMm& box, btScalar limit, btScalar& in, btScalar& out) const {
    // Each axis gives the stretch of the ray between two parallel faces, and the box holds what
    // all three stretches share. A ray going from 0 to 10 along x meets a box from 2 to 4 between
    // fractions 0.2 and 0.4.
    const btVector3* bounds[2] = {&box.Mins(), &box.Maxs()};
    in = 0;
    // Starting from the limit makes a box that begins beyond the nearest hit count as missed.
    out = limit;
    for (int i = 0; i < 3; ++i) {
      in = std::max(in, ((*bounds[nearSide_[i]])[i] - from_[i]) * inv_[i]);
      out = std::min(out, ((*bounds[1 - nearSide_[i]])[i] - from_[i]) * inv_[i]);
    }
    // Equality counts as a crossing, so a box with no thickness, such as that of a flat mesh, is
    // still entered.
    return in <= out;
  }

  // A centimetre, as a fraction of the ray.
  btScalar margin;

 private:
  btVector3 from_;
  btVector3 inv_;
  int nearSide_[3];  // which of a box's bounds the ray meets first, per axis
};

// The fraction is measured along the whole ray, also when just a part of it was cast. The triangle
// stays -1 for anything but a mesh collider.
struct RayHitRecord {
  Collider* collider = nullptr;
  float fraction = 1;
  btVector3 normal{0, 0, 0};
  int triangle = -1;
};

// A ray test through the query filter: boxes and spheres in closed form,
// everything else by Bullet; each accepted hit goes to Offer.
class FilteredRay : public btCollisionWorld::RayResultCallback {
 public:
  FilteredRay(const WorldImpl& w, const QueryFilter& f, const btCollisionObject* exclude, const btVector3& from,
              const btVector3& to)
      : from_(from), to_(to), w_(w), f_(f), exclude_(exclude) {}
  // More than a filter: a shape with a closed-form test is fully handled here, hit or miss, and
  // the answer false keeps Bullet from testing it again. True means the shape still has to be cast
  // by the caller.
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (o == exclude_ || !w_.ObjectMayBeHit(o, f_)) return false;
    bool hit;
    btScalar fraction;
    btVector3 normal;
    if (!AnalyticRay(o, from_, to_, hit, fraction, normal)) return true;
    // Bullet declares this method const, but a hit found here has to be recorded in the object.
    if (hit) const_cast<FilteredRay*>(this)->Consider(o, -1, fraction, normal);
    return false;
  }
  // The return value tells Bullet how far along the ray it still has to look. ClosestRay lowers it
  // with each nearer hit; AllRay leaves it at 1, so later hits are not cut off.
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    Consider(r.m_collisionObject, r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1, r.m_hitFraction,
             WorldNormal(r.m_collisionObject, r.m_hitNormalLocal, normalInWorldSpace));
    return m_closestHitFraction;
  }

 protected:
  // Receives hits that have passed the collider filter and lie beyond the start of the ray; the
  // subclass decides what to keep.
  virtual void Offer(const btCollisionObject* o, const RayHitRecord& h) = 0;
  btVector3 from_, to_;

 private:
  // Filtering takes two stages, because one body's object can hold several colliders:
  // needsCollision rules out whole objects, and here the index picks the collider that was hit and
  // tests it alone. A hit that leads to no collider is dropped.
  void Consider(const btCollisionObject* o, int index, btScalar fraction, const btVector3& normal) {
    Collider* c = w_.ColliderOf(o, index);
    // A ray that starts inside a shape does not hit it.
    if (c && w_.Accepts(*c, f_) && fraction > 0) Offer(o, {c, fraction, normal, TriangleOf(c, index)});
  }

  const WorldImpl& w_;
  QueryFilter f_;
  const btCollisionObject* exclude_;
};

// The inherited m_closestHitFraction is the one bound shared by the tree walk, the box clipping
// and the casts. Each nearer hit lowers it, and all the later work shrinks with it.
class ClosestRay : public FilteredRay {
 public:
  using FilteredRay::FilteredRay;
  RayHitRecord hit;

  // Tests one object of the broadphase (inside `box`), as Bullet's ray test
  // would, but casts only the part of the ray inside the box and before the
  // nearest hit so far: a mesh's own tree then opens far fewer nodes.
  void Test(btCollisionObject* o, const btDbvtAabbMm& box, const RayThroughBoxes& ray) {
    // For a box or sphere the hit has already been recorded by this call, so nothing is left to
    // cast.
    if (!needsCollision(o->getBroadphaseHandle())) return;
    btScalar in, out;
    if (!ray.Span(box, m_closestHitFraction, in, out)) return;
    // A little beyond the box both ways: a shape's face may lie on it, and a
    // ray that starts or ends on a triangle does not hit it.
    in = std::max(btScalar(0), in - ray.margin);
    // The far end is widened too, but not past the nearest hit, beyond which no result would be
    // kept.
    out = std::min(m_closestHitFraction, out + ray.margin);
    // Fractions of the part cast, turned back into fractions of the whole ray.
    struct Part : btCollisionWorld::RayResultCallback {
      // With a start of 0.2 and a length of 0.1, a hit halfway along the part becomes 0.2 + 0.5 *
      // 0.1 = 0.25 of the ray. Going back, (0.25 - 0.2) / 0.1 = 0.5 is where Bullet may stop
      // within the part.
      ClosestRay& whole;
      btScalar start, length;
      Part(ClosestRay& w, btScalar s, btScalar l) : whole(w), start(s), length(l) {}
      btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        r.m_hitFraction = start + r.m_hitFraction * length;
        whole.addSingleResult(r, normalInWorldSpace);
        // The new bound comes from the whole ray's nearest hit, not from this one. If the filter
        // refused this hit, the bound does not move to it, and triangles or children behind it can
        // still be found.
        return m_closestHitFraction = std::min(btScalar(1), (whole.m_closestHitFraction - start) / length);
      }
    } part(*this, in, std::max(out - in, btScalar(1e-7f)));
    const btVector3 d = to_ - from_;
    const btTransform a(btMatrix3x3::getIdentity(), from_ + d * in), b(btMatrix3x3::getIdentity(), from_ + d * out);
    // This call does not ask needsCollision itself, which is why the test at the top has to come
    // first.
    btCollisionWorld::rayTestSingle(a, b, o, o->getCollisionShape(), o->getWorldTransform(), part);
  }

 protected:
  void Offer(const btCollisionObject* o, const RayHitRecord& h) override {
    // At equal fractions the first one found stays.
    if (h.fraction >= m_closestHitFraction) return;
    m_closestHitFraction = h.fraction;
    m_collisionObject = o;
    hit = h;
  }
};

// Keeps m_closestHitFraction at its initial value, so the ray runs its full length. One collider
// can appear several times in the list, in no useful order; RaycastAll reduces and sorts it.
class AllRay : public FilteredRay {
 public:
  using FilteredRay::FilteredRay;
  std::vector<RayHitRecord> hits;

 protected:
  void Offer(const btCollisionObject* o, const RayHitRecord& h) override {
    m_collisionObject = o;
    hits.push_back(h);
  }
};

// Sweeps a convex shape through the triangles of a mesh, testing each
// triangle's plane first: most triangles under a walking character are only
// slid over, and Bullet would run its full narrow phase on every one.
class MeshSweep : public btTriangleCallback {
  // These are references, so the shape and the transforms must outlive the sweep. Both users
  // create it as a local for a single mesh.
  const btConvexShape& shape_;
  const btTransform& from_;
  const btTransform& to_;
  const btTransform& meshToWorld_;
  btScalar margin_;
  // A sphere or capsule cast: its segment and radius at the start.
  bool segment_ = false;
  btVector3 s0_, s1_;
  btScalar radius_ = 0;

 public:
  // The limit is the nearest hit found so far on other objects, so a mesh behind it produces
  // nothing.
  MeshSweep(const btConvexShape& shape, const btTransform& from, const btTransform& to, const btTransform& meshToWorld,
            btScalar margin, btScalar limit)
      : shape_(shape), from_(from), to_(to), meshToWorld_(meshToWorld), margin_(margin), fraction(limit) {
    // When the shape is not a sphere or capsule this is false, and the segment and radius are not
    // read.
    segment_ = AsSegment(shape, from, s0_, s1_, radius_);
  }

  // Triangles arrive in the mesh's space and the sweep's poses are in world space, so the corners
  // are moved first.
  void processTriangle(btVector3* t, int, int) override {
    const btVector3 tri[3] = {meshToWorld_ * t[0], meshToWorld_ * t[1], meshToWorld_ * t[2]};
    Test(tri);
  }

  // A triangle in world space.
  void Test(const btVector3 tri[3]) {
    // Slivers have no dependable plane. The cross product's length is twice the area, so this
    // drops triangles below about 5e-7 square metres.
    if ((tri[1] - tri[0]).cross(tri[2] - tri[0]).length2() < 1e-12f) return;
    if (segment_) {
      SweepContact c;
      // The current fraction goes in as the limit, and a Hit replaces the record without another
      // comparison. Unknown is the one verdict that goes on to the general cast below.
      switch (SweepCapsuleTriangle(s0_, s1_, to_.getOrigin() - from_.getOrigin(), radius_, tri, margin_, fraction, c)) {
        case SweepVerdict::Hit:
          hit = true;
          fraction = c.fraction;
          normal = c.normal;
          point = c.point;
          return;
        case SweepVerdict::Miss: return;
        case SweepVerdict::Unknown: break;
      }
    }
    btTriangleShape triangle(tri[0], tri[1], tri[2]);
    triangle.setMargin(margin_);
    btVoronoiSimplexSolver simplex;
    btGjkConvexCast cast(&shape_, &triangle, &simplex);
    btConvexCast::CastResult r;
    r.m_fraction = fraction;
    const btTransform& here = btTransform::getIdentity();
    // The general cast can end without a usable normal, which could not be normalised. The
    // comparison keeps a later triangle from replacing a nearer one.
    if (cast.calcTimeOfImpact(from_, to_, here, here, r) && r.m_normal.length2() > 1e-4f && r.m_fraction < fraction) {
      fraction = r.m_fraction;
      normal = r.m_normal.normalized();
      point = r.m_hitPoint;
      hit = true;
    }
  }

  // The outcome, read by the owner once all triangles are through. The fraction doubles as the
  // bound for the next triangle, so the order of triangles affects the work done but hardly the
  // result.
  bool hit = false;
  btScalar fraction;
  btVector3 normal{0, 0, 0};
  btVector3 point{0, 0, 0};
};

// Keeps the nearest hit of one sweep. Meshes and convex shapes are cast by Cast, gathered
// triangles by SweepTriangles, and compounds by Bullet through addSingleResult; all of them end in
// Offer, where the rules on what counts as a hit are kept.
class ClosestSweep : public btCollisionWorld::ConvexResultCallback {
 public:
  // The direction is normalised, so the two poses must lie apart; Sweep returns before this for a
  // move shorter than 1e-7. The shape and poses are held by reference.
  ClosestSweep(const WorldImpl& w, const QueryFilter& f, const btConvexShape& shape, const btTransform& from,
               const btTransform& to)
      : w_(w), f_(f), shape_(shape), from_(from), to_(to), dir_((to.getOrigin() - from.getOrigin()).normalized()) {}
  // As with the rays, asking does the work: false means either filtered out or already cast here,
  // and true leaves a compound to the caller.
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    return MayHit(o) && const_cast<ClosestSweep*>(this)->Cast(o);
  }
  // A character's own object would otherwise be the first thing its sweep meets.
  bool MayHit(const btCollisionObject* o) const {
    return !(f_.self && f_.self->slot().object.get() == o) && w_.ObjectMayBeHit(o, f_);
  }
  // Casts against a mesh or a convex shape here; true for a compound, which
  // is left to Bullet.
  bool Cast(const btCollisionObject* o) {
    const btCollisionShape* shape = o->getCollisionShape();
    const int type = shape->getShapeType();
    if (type == SCALED_TRIANGLE_MESH_SHAPE_PROXYTYPE || type == TRIANGLE_MESH_SHAPE_PROXYTYPE) {
      SweepMesh(o);
      return false;
    }
    if (shape->isConvex()) {
      SweepConvex(o);
      return false;
    }
    return true;
  }
  // Against triangles of a mesh gathered beforehand, those whose boxes meet `lo` to `hi`.
  void SweepTriangles(const btCollisionObject* o, btScalar margin, const std::vector<NearbyTriangle>& triangles,
                      const btVector3& lo, const btVector3& hi) {
    // The gathered corners are already in world space, hence the identity transform.
    MeshSweep sweep(shape_, from_, to_, btTransform::getIdentity(), margin, m_closestHitFraction);
    // The stored boxes enclose the bare corners, while contact happens a margin away from them.
    // Without the growth a triangle just outside the swept box could be left out.
    const btVector3 grow(margin, margin, margin);
    for (const NearbyTriangle& t : triangles)
      if (TestAabbAgainstAabb2(t.lo - grow, t.hi + grow, lo, hi)) sweep.Test(t.corners);
    if (sweep.hit) Offer(w_.ColliderOf(o, -1), sweep.fraction, sweep.normal, sweep.point);
  }
  // In a compound the index is the child's and leads to the right collider of the body. The hit
  // point needs no conversion: despite the name of the field, Bullet fills it in world space.
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
    const int index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    Offer(w_.ColliderOf(r.m_hitCollisionObject, index), r.m_hitFraction,
          WorldNormal(r.m_hitCollisionObject, r.m_hitNormalLocal, normalInWorldSpace), r.m_hitPointLocal);
    return m_closestHitFraction;
  }
  SweepHit hit;

 private:
  void SweepMesh(const btCollisionObject* o) {
    const auto* mesh = static_cast<const btConcaveShape*>(o->getCollisionShape());
    const btTransform& toWorld = o->getWorldTransform();
    const btTransform toLocal = toWorld.inverse();
    // The mesh looks up its triangles in its own space, so the shape is measured there at both
    // ends of the move. The sweep does not rotate, so the union of the two boxes covers all
    // positions between.
    btVector3 lo, hi, lo2, hi2;
    shape_.getAabb(toLocal * from_, lo, hi);
    shape_.getAabb(toLocal * to_, lo2, hi2);
    lo.setMin(lo2);
    hi.setMax(hi2);
    MeshSweep sweep(shape_, from_, to_, toWorld, mesh->getMargin(), m_closestHitFraction);
    mesh->processAllTriangles(&sweep, lo, hi);
    if (sweep.hit) Offer(w_.ColliderOf(o, -1), sweep.fraction, sweep.normal, sweep.point);
  }
  // GJK ray casting converges in fewer steps than the conservative advancement
  // Bullet's own sweep uses.
  void SweepConvex(const btCollisionObject* o) {
    btVector3 s0, s1;
    btScalar radius;
    // A sphere or capsule against a box is solved directly, in the box's space, where its faces
    // line up with the axes.
    if (o->getCollisionShape()->getShapeType() == BOX_SHAPE_PROXYTYPE && AsSegment(shape_, from_, s0, s1, radius)) {
      const auto& box = static_cast<const btBoxShape&>(*o->getCollisionShape());
      const btTransform& pose = o->getWorldTransform();
      const btTransform inv = pose.inverse();
      SweepContact c;
      // The ends of the segment are points and take the full inverse pose; the movement is a
      // direction and takes the rotation alone. On the way back the normal and the contact point
      // are treated in the same two ways.
      switch (SweepCapsuleBox(inv * s0, inv * s1, inv.getBasis() * (to_.getOrigin() - from_.getOrigin()), radius,
                              box.getHalfExtentsWithMargin(), box.getMargin(), m_closestHitFraction, c)) {
        case SweepVerdict::Hit:
          Offer(w_.ColliderOf(o, -1), c.fraction, pose.getBasis() * c.normal, pose * c.point);
          return;
        case SweepVerdict::Miss: return;
        case SweepVerdict::Unknown: break;
      }
    }
    btVoronoiSimplexSolver simplex;
    btGjkConvexCast cast(&shape_, static_cast<const btConvexShape*>(o->getCollisionShape()), &simplex);
    btConvexCast::CastResult r;
    r.m_fraction = m_closestHitFraction;
    const btTransform& at = o->getWorldTransform();
    // The target stands still, so its pose is passed as both start and end. No comparison with the
    // nearest hit is needed here, because Offer makes it.
    if (cast.calcTimeOfImpact(from_, to_, at, at, r) && r.m_normal.length2() > 1e-4f)
      Offer(w_.ColliderOf(o, -1), r.m_fraction, r.m_normal.normalized(), r.m_hitPoint);
  }
  void Offer(Collider* c, btScalar fraction, const btVector3& n, const btVector3& point) {
    // At equal fractions the earlier find stays, so the order in which objects are visited decides
    // ties.
    if (!c || !w_.Accepts(*c, f_) || fraction >= m_closestHitFraction) return;
    // Only a surface facing the movement blocks a character. Walking along +x, a floor with normal
    // (0, 1, 0) gives 0 and is ignored, while a wall with normal (-1, 0, 0) gives -1 and stops it,
    // even at fraction 0. Without this a character resting on the ground could not take a step.
    if (f_.self) {
      // A character already touching a surface may move away from it or along it.
      if (n.dot(dir_) >= -1e-4f) return;
    } else if (fraction <= 0) {
      return;  // overlapping at the start: not a hit
    }
    // Lowered together with the record, so that later casts search only up to this hit.
    m_closestHitFraction = fraction;
    hit.hit = true;
    hit.fraction = fraction;
    hit.normal = ToVec(n);
    hit.point = ToVec(point);
    hit.collider = c;
  }

  const WorldImpl& w_;
  QueryFilter f_;
  const btConvexShape& shape_;
  const btTransform& from_;
  const btTransform& to_;
  btVector3 dir_;
};

// Collects the contacts between a probe object and what the filter lets through. One collider can
// be listed several times, once for each contact point.
class ContactProbe : public btCollisionWorld::ContactResultCallback {
 public:
  ContactProbe(const WorldImpl& w, const QueryFilter& f, const btCollisionObject& probe)
      : w_(w), f_(f), probe_(probe) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    return o != &probe_ && w_.ObjectMayBeHit(o, f_);
  }
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                           const btCollisionObjectWrapper* w1, int, int index1) override {
    // Bullet may pass the two objects in either order, so the side the probe is on is worked out
    // for each contact; the index and the normal below depend on it.
    const bool probeIs0 = w0->getCollisionObject() == &probe_;
    const btCollisionObject* other = probeIs0 ? w1->getCollisionObject() : w0->getCollisionObject();
    Collider* c = w_.ColliderOf(other, probeIs0 ? index1 : index0);
    const float d = cp.getDistance();
    // A positive distance is a gap, not an overlap. Exact touching, at 0, still counts.
    if (!c || !w_.Accepts(*c, f_) || d > 0) return 0;
    // Bullet's normal points from the second object to the first, so it is flipped when the probe
    // is the second.
    const Vec3 towardsProbe = probeIs0 ? ToVec(cp.m_normalWorldOnB) : -ToVec(cp.m_normalWorldOnB);
    // The depth is the negated distance: at -0.02 over a floor, the push is (0, 0.02, 0).
    found.push_back({c, towardsProbe * -d});
    return 0;
  }
  std::vector<std::pair<Collider*, Vec3>> found;

 private:
  const WorldImpl& w_;
  QueryFilter f_;
  const btCollisionObject& probe_;
};

// Rotation that takes the Y axis to a unit direction. A scalar of 1 + cos and a vector of the
// cross product, normalised, give half the angle without trigonometry. For +x the cross product is
// (0, 0, -1), which makes (1, 0, 0, -1) / sqrt(2), a quarter turn about -Z.
Quat FromYTo(const Vec3& dir) {
  const Vec3 y(0, 1, 0);
  const float d = glm::dot(y, dir);
  // Within about 0.8 degrees of Y the difference is ignored. Near -Y both the scalar and the cross
  // product go to zero and could not be normalised, so a fixed turn is used.
  if (d > 0.9999f) return Quat(1, 0, 0, 0);
  if (d < -0.9999f) return Quat(0, 1, 0, 0);  // half a turn about X
  const Vec3 axis = glm::cross(y, dir);
  return glm::normalize(Quat(1 + d, axis.x, axis.y, axis.z));
}

// A null target is allowed, for callers that only want to know whether there was a hit.
void FillHit(RaycastHit* out, Collider* c, const Vec3& point, const Vec3& normal, float distance, int triangle) {
  if (!out) return;
  out->collider = c;
  out->point = point;
  out->normal = normal;
  out->distance = distance;
  out->triangleIndex = triangle;
}

// The closest hit walks the broadphase trees here rather than through
// Bullet's ray test, which visits every box the whole ray crosses: nearer
// boxes are opened first, and a box that begins beyond the nearest hit so
// far is never opened. `limit` is that hit's fraction of the ray.
template <typename Visit>
void WalkRay(const btDbvtNode* root, const RayThroughBoxes& ray, const btScalar& limit, std::vector<RayNode>& stack,
             Visit&& visit) {
  btScalar in, out;
  // An empty tree has no root. The limit is a reference to the visitor's own bound, so each hit it
  // finds also shortens the rest of this walk.
  if (!root || !ray.Span(root->volume, limit, in, out)) return;
  // The stack belongs to the caller so that its memory is reused; a visitor must therefore not
  // start another walk with it.
  stack.clear();
  stack.push_back({root, in});
  while (!stack.empty()) {
    const RayNode top = stack.back();
    stack.pop_back();
    if (top.enter > limit) continue;  // a nearer hit was found since it was queued
    const btDbvtNode* node = top.node;
    if (node->isleaf()) {
      visit(node);
      continue;
    }
    btScalar t0, t1;
    // Only the entry fraction is kept; the exit goes to a variable nobody reads.
    const bool hit0 = ray.Span(node->childs[0]->volume, limit, t0, out);
    const bool hit1 = ray.Span(node->childs[1]->volume, limit, t1, out);
    // The nearer child goes on top, to be opened first.
    if (hit0 && hit1) {
      // With entries at 0.3 and 0.1, the second child goes on top. If it yields a hit at 0.2, the
      // first is thrown away when popped, its whole subtree unopened.
      const bool firstNearer = t0 <= t1;
      stack.push_back(firstNearer ? RayNode{node->childs[1], t1} : RayNode{node->childs[0], t0});
      stack.push_back(firstNearer ? RayNode{node->childs[0], t0} : RayNode{node->childs[1], t1});
    } else if (hit0 || hit1) {
      stack.push_back(hit0 ? RayNode{node->childs[0], t0} : RayNode{node->childs[1], t1});
    }
  }
}

}  // namespace

// Expects the world to be in sync. When nothing is hit, the caller's record is left as it was.
bool WorldImpl::RayClosest(const Vec3& from, const Vec3& to, const QueryFilter& f, RaycastHit* hit,
                           const btCollisionObject* exclude) {
  const btVector3 a = ToBt(from), b = ToBt(to);
  ClosestRay cb(*this, f, exclude, a, b);
  const RayThroughBoxes ray(a, b - a);
  // The broadphase keeps two trees. Both walks share one callback, so a hit in the first also
  // limits the second.
  for (const btDbvt& tree : broadphase->m_sets)
    WalkRay(tree.m_root, ray, cb.m_closestHitFraction, rayStack, [&](const btDbvtNode* leaf) {
      cb.Test(static_cast<btCollisionObject*>(static_cast<btBroadphaseProxy*>(leaf->data)->m_clientObject),
              leaf->volume, ray);
    });
  if (!cb.hit.collider) return false;
  const float len = glm::length(to - from);
  FillHit(hit, cb.hit.collider, from + (to - from) * cb.hit.fraction, ToVec(cb.hit.normal), len * cb.hit.fraction,
          cb.hit.triangle);
  return true;
}

// Fills the result with what the filter may hit in a world-space box, replacing the previous
// contents. It holds raw object pointers and copied boxes, so it must not be used after those
// objects move or are removed.
void WorldImpl::GatherNearby(const btVector3& lo, const btVector3& hi, const QueryFilter& f, Nearby& out) const {
  out.lo = lo;
  out.hi = hi;
  out.filter = f;
  out.objects.clear();
  // Counts the triangle lists used this time. Lists beyond it keep their old contents, but no
  // gathered object refers to them.
  std::size_t usedMeshes = 0;
  // Plays both roles: the broadphase calls process for each object, and a mesh met there calls
  // processTriangle for its triangles. The three members below carry the current mesh from one to
  // the other.
  struct Gather : btBroadphaseAabbCallback, btTriangleCallback {
    const WorldImpl& w;
    Nearby& out;
    std::size_t& usedMeshes;
    const btTransform* toWorld = nullptr;
    bool placed = false;
    std::vector<NearbyTriangle>* triangles = nullptr;
    Gather(const WorldImpl& world, Nearby& n, std::size_t& used) : w(world), out(n), usedMeshes(used) {}
    bool process(const btBroadphaseProxy* proxy) override {
      const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
      if ((out.filter.self && out.filter.self->slot().object.get() == o) || !w.ObjectMayBeHit(o, out.filter))
        return true;
      const int type = o->getCollisionShape()->getShapeType();
      int mesh = -1;
      if (type == SCALED_TRIANGLE_MESH_SHAPE_PROXYTYPE || type == TRIANGLE_MESH_SHAPE_PROXYTYPE) {
        // Its triangles near the region, once, in world space.
        mesh = int(usedMeshes++);
        if (out.meshes.size() < usedMeshes) out.meshes.emplace_back();
        // Taken after the outer vector may have grown, since growing it moves the lists and would
        // leave an earlier pointer dangling.
        triangles = &out.meshes[std::size_t(mesh)];
        triangles->clear();
        toWorld = &o->getWorldTransform();
        // Level geometry is mostly placed at the origin, its triangles already in world space.
        placed = toWorld->getOrigin().isZero() && toWorld->getBasis() == btMatrix3x3::getIdentity();
        const btTransform toLocal = toWorld->inverse();
        btVector3 lo(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT), hi = -lo;
        // The three bits of i pick the low or high bound on each axis: 5 gives high x, low y, high
        // z. All eight corners are needed because a rotated mesh sees the region tilted, and two
        // would not bound it.
        for (int i = 0; i < 8; ++i) {
          const btVector3 corner((i & 1) ? out.hi.x() : out.lo.x(), (i & 2) ? out.hi.y() : out.lo.y(),
                                 (i & 4) ? out.hi.z() : out.lo.z());
          lo.setMin(toLocal * corner);
          hi.setMax(toLocal * corner);
        }
        static_cast<const btConcaveShape*>(o->getCollisionShape())->processAllTriangles(this, lo, hi);
      }
      // A mesh is added even if it had no triangles in the region; its list is then empty.
      out.objects.push_back({o, proxy->m_aabbMin, proxy->m_aabbMax, mesh});
      return true;
    }
    void processTriangle(btVector3* t, int, int) override {
      NearbyTriangle n{{t[0], t[1], t[2]}, {}, {}};
      if (!placed)
        for (btVector3& c : n.corners) c = *toWorld * c;
      n.lo = n.hi = n.corners[0];
      for (const btVector3& c : n.corners) {
        n.lo.setMin(c);
        n.hi.setMax(c);
      }
      triangles->push_back(n);
    }
  } gather(*this, out, usedMeshes);
  broadphase->aabbTest(lo, hi, gather);
}

SweepHit WorldImpl::Sweep(const btConvexShape& shape, const Vec3& from, const Vec3& to, const Quat& rot,
                          const QueryFilter& f, const Nearby* nearby) {
  const Vec3 d = to - from;
  const float len = glm::length(d);
  // Such a short move has no dependable direction, so it is reported as free of hits.
  if (len < 1e-7f) return {};
  const btTransform a = ToBt(from, rot), b = ToBt(to, rot);
  ClosestSweep cb(*this, f, shape, a, b);
  btVector3 lo, hi, lo2, hi2;
  shape.getAabb(a, lo, hi);
  shape.getAabb(b, lo2, hi2);
  lo.setMin(lo2);
  hi.setMax(hi2);
  // The whole swept box must lie in the region. If it stuck out on even one side, objects beyond
  // the gathered ones would be missed, so the sweep goes to the broadphase instead.
  if (nearby && lo.x() >= nearby->lo.x() && lo.y() >= nearby->lo.y() && lo.z() >= nearby->lo.z() &&
      hi.x() <= nearby->hi.x() && hi.y() <= nearby->hi.y() && hi.z() <= nearby->hi.z()) {
    // Within the gathered region: its objects, in the broadphase's order, stand for the broadphase.
    for (const Nearby::Object& n : nearby->objects) {
      // The region covers several sweeps, so each one narrows it down to its own path.
      if (!TestAabbAgainstAabb2(n.lo, n.hi, lo, hi)) continue;
      // The object filter is not asked again, as GatherNearby applied the same tests. Just the
      // collider filter remains, in Offer.
      const btCollisionObject* o = n.object;
      if (n.mesh >= 0)
        cb.SweepTriangles(o, static_cast<const btConcaveShape*>(o->getCollisionShape())->getMargin(),
                          nearby->meshes[std::size_t(n.mesh)], lo, hi);
      else if (cb.Cast(o))
        btCollisionWorld::objectQuerySingle(&shape, a, b, const_cast<btCollisionObject*>(o), o->getCollisionShape(),
                                            o->getWorldTransform(), cb, 0);
    }
    return cb.hit;
  }
  // The candidates are what the swept box touches; meshes and convex shapes
  // are cast here, compounds by Bullet.
  struct Candidates : btBroadphaseAabbCallback {
    ClosestSweep& cb;
    const btConvexShape& shape;
    const btTransform &a, &b;
    Candidates(ClosestSweep& c, const btConvexShape& s, const btTransform& from, const btTransform& to)
        : cb(c), shape(s), a(from), b(to) {}
    bool process(const btBroadphaseProxy* proxy) override {
      auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
      // By the time this answers true, meshes and convex shapes have been cast, and the object is
      // one that Bullet has to take apart.
      if (cb.needsCollision(const_cast<btBroadphaseProxy*>(proxy)))
        btCollisionWorld::objectQuerySingle(&shape, a, b, o, o->getCollisionShape(), o->getWorldTransform(), cb, 0);
      return true;
    }
  } candidates(cb, shape, a, b);
  broadphase->aabbTest(lo, hi, candidates);
  return cb.hit;
}

std::vector<std::pair<Collider*, Vec3>> WorldImpl::Penetrations(btCollisionObject& probe, const QueryFilter& f) {
  ContactProbe cb(*this, f, probe);
  world->contactTest(&probe, cb);
  // The list is a member of the callback, which the compiler would copy on return without the
  // move.
  return std::move(cb.found);
}

// Reduces contacts to distinct colliders. Stopping after the first saves only this sorting out:
// the contact test has already run in full.
std::vector<Collider*> WorldImpl::Overlaps(btCollisionObject& probe, const QueryFilter& f, bool firstOnly) {
  std::vector<Collider*> out;
  for (auto& [c, push] : Penetrations(probe, f)) {
    if (std::find(out.begin(), out.end(), c) == out.end()) out.push_back(c);
    if (firstOnly) break;
  }
  // Ids rather than addresses or contact order, so that equal scenes give equal lists.
  std::sort(out.begin(), out.end(), [](Collider* a, Collider* b) { return a->slot().id < b->slot().id; });
  return out;
}

// A non-null return tells Bullet's vehicle that the wheel has ground under it, so a miss must
// return null.
void* VehicleRaycaster::castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) {
  QueryFilter f;
  // Otherwise a trigger volume would carry the car like solid ground.
  f.triggers = false;
  const auto& children = chassis_.slot().children;
  if (!children.empty()) f.self = children.front();  // the ground must collide with the chassis
  RaycastHit hit;
  // The chassis body is excluded because wheel rays start at or within it.
  if (!world_.RayClosest(ToVec(from), ToVec(to), f, &hit, chassis_.slot().body.get())) return nullptr;
  result.m_hitPointInWorld = ToBt(hit.point);
  result.m_hitNormalInWorld = ToBt(hit.normal);
  // Bullet wants the share of the ray: 0.3 m on a 0.6 m ray is 0.5. The lower bound avoids
  // dividing by zero.
  result.m_distFraction = hit.distance / std::max((to - from).length(), 1e-6f);
  Collider* c = hit.collider.get();
  // A standalone collider answers with its own object, a part of a body with the body it belongs
  // to.
  if (c->slot().object) return c->slot().object.get();
  return c->slot().body ? c->slot().body->slot().body.get() : nullptr;
}

}  // namespace physics_detail

// --- Public queries ------------------------------------------------------------

namespace {
// Turns a direction and distance into a unit vector and a finite length. A zero direction or a
// length of zero or less returns false, and the queries then find nothing.
bool Direction(const Vec3& direction, float maxDistance, Vec3& dir, float& len) {
  dir = math::Normalized(direction);
  len = std::isfinite(maxDistance) ? maxDistance : physics_detail::kFarQuery;
  return glm::length2(dir) > 0 && len > 0;
}
}  // namespace

bool PhysicsWorld::Raycast(const Vec3& origin, const Vec3& direction, RaycastHit* hit, float maxDistance,
                           LayerMask mask, QueryTriggerInteraction q) {
  // Done before the arguments are checked, so a refused query also clears the record.
  if (hit) *hit = RaycastHit{};
  Vec3 dir;
  float len;
  if (!Direction(direction, maxDistance, dir, len)) return false;
  // Moves made by game code since the last step must reach the Bullet world first, or the ray
  // would meet old poses.
  impl_->SyncIfNeeded();
  return impl_->RayClosest(origin, origin + dir * len, impl_->MakeFilter(mask, q), hit);
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const Vec3& origin, const Vec3& direction, float maxDistance,
                                                 LayerMask mask, QueryTriggerInteraction q) {
  std::vector<RaycastHit> out;
  Vec3 dir;
  float len;
  if (!Direction(direction, maxDistance, dir, len)) return out;
  impl_->SyncIfNeeded();
  const btVector3 from = physics_detail::ToBt(origin), to = physics_detail::ToBt(origin + dir * len);
  physics_detail::AllRay cb(*impl_, impl_->MakeFilter(mask, q), nullptr, from, to);
  // Bullet's own walk serves here, since every box on the ray has to be visited anyway.
  impl_->world->rayTest(from, to, cb);
  // One hit per collider (a mesh reports every triangle it crosses).
  std::vector<physics_detail::RayHitRecord> best;
  for (const auto& h : cb.hits) {
    // Keeps the nearest record for each collider. A mesh crossed at 0.2 and 0.6 leaves only the
    // one at 0.2.
    auto it = std::find_if(best.begin(), best.end(), [&](const auto& b) { return b.collider == h.collider; });
    if (it == best.end())
      best.push_back(h);
    else if (h.fraction < it->fraction)
      *it = h;
  }
  std::sort(best.begin(), best.end(), [](const auto& a, const auto& b) {
    // Nearest first, with the id deciding between equal fractions, so the order is repeatable.
    return a.fraction != b.fraction ? a.fraction < b.fraction : a.collider->slot().id < b.collider->slot().id;
  });
  for (const auto& h : best) {
    RaycastHit hit;
    physics_detail::FillHit(&hit, h.collider, origin + dir * (len * h.fraction), physics_detail::ToVec(h.normal),
                            len * h.fraction, h.triangle);
    out.push_back(hit);
  }
  return out;
}

bool PhysicsWorld::SphereCast(const Vec3& origin, float radius, const Vec3& direction, RaycastHit* hit,
                              float maxDistance, LayerMask mask, QueryTriggerInteraction q) {
  // Without a radius there is nothing to sweep, and a ray gives the same answer.
  if (radius <= 0) return Raycast(origin, direction, hit, maxDistance, mask, q);
  if (hit) *hit = RaycastHit{};
  Vec3 dir;
  float len;
  if (!Direction(direction, maxDistance, dir, len)) return false;
  impl_->SyncIfNeeded();
  btSphereShape sphere(radius);
  const physics_detail::SweepHit s =
      impl_->Sweep(sphere, origin, origin + dir * len, Quat(1, 0, 0, 0), impl_->MakeFilter(mask, q));
  if (!s.hit) return false;
  // The distance is how far the sphere's centre travelled, not how far away the contact point is.
  // No triangle is reported, even on a mesh.
  physics_detail::FillHit(hit, s.collider, s.point, s.normal, len * s.fraction, -1);
  return true;
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(const Vec3& centre, float radius, LayerMask mask,
                                                   QueryTriggerInteraction q) {
  impl_->SyncIfNeeded();
  // The smallest radius keeps the shape valid, so a radius of 0 acts as a test of a point.
  btSphereShape sphere(std::max(radius, 1e-4f));
  // The probe is never added to the world and does not own its shape; both live only for this
  // call.
  btCollisionObject probe;
  probe.setCollisionShape(&sphere);
  probe.setWorldTransform(physics_detail::ToBt(centre, Quat(1, 0, 0, 0)));
  return impl_->Overlaps(probe, impl_->MakeFilter(mask, q), false);
}

bool PhysicsWorld::CheckCapsule(const Vec3& start, const Vec3& end, float radius, LayerMask mask,
                                QueryTriggerInteraction q) {
  impl_->SyncIfNeeded();
  const Vec3 axis = end - start;
  const float len = glm::length(axis);
  // Bullet measures a capsule between the centres of its caps. From (0, 0, 0) to (0, 2, 0) with
  // radius 0.5 the height is 2, the full length 3 and the centre (0, 1, 0).
  btCapsuleShape capsule(std::max(radius, 1e-4f), len);
  btSphereShape sphere(std::max(radius, 1e-4f));
  btCollisionObject probe;
  // Ends that coincide give no axis to divide by the length, so a sphere takes the capsule's
  // place.
  if (len > 1e-6f)
    probe.setCollisionShape(&capsule);
  else
    probe.setCollisionShape(&sphere);
  // Bullet's capsule stands along Y about its middle, hence the midpoint and the turn from Y to
  // the axis.
  probe.setWorldTransform(
      physics_detail::ToBt((start + end) * 0.5f, len > 1e-6f ? physics_detail::FromYTo(axis / len) : Quat(1, 0, 0, 0)));
  return !impl_->Overlaps(probe, impl_->MakeFilter(mask, q), true).empty();
}

}  // namespace engine
