#pragma once
// Rays, and sweeps of spheres and capsules, solved in closed form: exact, and
// several times cheaper than Bullet's iterative (GJK) casts, which remain
// for other shapes and for shapes that overlap at the start. A motion is a
// start and a displacement; its fractions run from 0 at the start to 1 at
// the end. Internal to the physics module.

#include <btBulletCollisionCommon.h>

namespace engine::physics_detail {

// Where a ray from `a` along `d` first meets a sphere of radius `r` around
// the origin; false when it starts inside or misses.
bool RaySphere(const btVector3& a, const btVector3& d, btScalar r, btScalar& t);

// Where it first meets the side (not the ends) of a cylinder of radius `r`
// around the segment from `p` along the unit vector `axis` for `length`;
// false when it starts inside the unbounded cylinder or misses.
bool RayCylinderSide(const btVector3& a, const btVector3& d, const btVector3& p, const btVector3& axis, btScalar length,
                     btScalar r, btScalar& t);

// Rays between two world points against box, sphere and capsule objects.
// Returns false for other shapes; otherwise `hit` tells whether the ray
// meets the shape (a ray starting inside it does not).
bool AnalyticRay(const btCollisionObject* o, const btVector3& from, const btVector3& to, bool& hit, btScalar& fraction,
                 btVector3& normal);

struct SweepContact {
  btScalar fraction = 1;
  btVector3 normal{0, 0, 0};  // from the obstacle towards the moving shape
  btVector3 point{0, 0, 0};   // where the moving shape touches the obstacle
};

// Hit: the first contact before `limit` is in `out`. Miss: none before
// `limit`. Unknown: the shapes overlap at the start (or a triangle has no
// area); ask GJK.
enum class SweepVerdict { Hit, Miss, Unknown };

// A sphere or capsule shape at a pose as its axis segment (the same point
// twice for a sphere) and radius; false for other shapes.
bool AsSegment(const btConvexShape& shape, const btTransform& pose, btVector3& s0, btVector3& s1, btScalar& r);

// A sphere of radius `r` whose centre moves from `c` by `d`, against the
// triangle `tri` thickened by `margin` (as Bullet's casts see it).
SweepVerdict SweepSphereTriangle(const btVector3& c, const btVector3& d, btScalar r, const btVector3 tri[3],
                                 btScalar margin, btScalar limit, SweepContact& out);

// The same for a capsule: the segment from `s0` to `s1` thickened by `r` (a
// sphere when they coincide).
SweepVerdict SweepCapsuleTriangle(const btVector3& s0, const btVector3& s1, const btVector3& d, btScalar r,
                                  const btVector3 tri[3], btScalar margin, btScalar limit, SweepContact& out);

// A capsule (or sphere) moved by `d` against a box centred on the origin
// with half extents `half` whose edges are rounded by `margin` (Bullet's
// box), all in the box's frame.
SweepVerdict SweepCapsuleBox(const btVector3& s0, const btVector3& s1, const btVector3& d, btScalar r,
                             const btVector3& half, btScalar margin, btScalar limit, SweepContact& out);

}  // namespace engine::physics_detail
