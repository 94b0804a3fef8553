// The closed-form sweeps on random shapes and motions, checked with Bullet's
// GJK distance (accurate, unlike its iterative cast, which stops up to a
// centimetre early and sometimes reports a hit that is not there): where a
// sweep reports a contact the shapes touch there and are apart just before;
// where it reports a miss they stay apart throughout; it leaves unsettled
// only shapes that overlap at the start.

#include "engine/physics/ClosedFormCasts.h"

#include <BulletCollision/CollisionShapes/btTriangleShape.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkPairDetector.h>
#include <BulletCollision/NarrowPhaseCollision/btPointCollector.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/Random.h"

namespace engine::physics_detail {
namespace {

// Two convex shapes, one of them moving by `d` from `from`.
struct Trial {
  const btConvexShape* moving = nullptr;
  btTransform from;
  btVector3 d;
  const btConvexShape* still = nullptr;
  btTransform at;

  // Distance between the shapes with the moving one at fraction t (negative when they overlap).
  btScalar Distance(btScalar t, btVector3* normal = nullptr) const {
    btVoronoiSimplexSolver simplex;
    btGjkEpaPenetrationDepthSolver epa;
    btGjkPairDetector gjk(moving, still, &simplex, &epa);
    btDiscreteCollisionDetectorInterface::ClosestPointInput input;
    input.m_transformA = from;
    input.m_transformA.setOrigin(from.getOrigin() + d * t);
    input.m_transformB = at;
    btPointCollector result;
    gjk.getClosestPoints(input, result, nullptr);
    if (normal) *normal = result.m_normalOnBInWorld;
    return result.m_hasResult ? result.m_distance : btScalar(1e30f);
  }
  // The smallest distance over fractions 0 to 1 (the distance of a convex
  // shape moving in a line from another is a convex function of time).
  btScalar Closest() const {
    btScalar lo = 0, hi = 1;
    for (int i = 0; i < 60; ++i) {
      const btScalar a = lo + (hi - lo) / 3, b = hi - (hi - lo) / 3;
      if (Distance(a) < Distance(b))
        hi = b;
      else
        lo = a;
    }
    return std::min({Distance(0), Distance(1), Distance((lo + hi) / 2)});
  }
};

btVector3 RandomVector(Random& r, float range) {
  return {r.Range(-range, range), r.Range(-range, range), r.Range(-range, range)};
}

// A motion from `from` towards somewhere around `target`, often falling short or overshooting.
btVector3 Towards(Random& r, const btVector3& from, const btVector3& target) {
  return (target - from) * r.Range(0.3f, 1.6f) + RandomVector(r, 0.5f);
}

btQuaternion RandomRotation(Random& r) {
  btQuaternion q(r.Range(-1.0f, 1.0f), r.Range(-1.0f, 1.0f), r.Range(-1.0f, 1.0f), r.Range(-1.0f, 1.0f));
  return q.length2() > 1e-4f ? q.normalized() : btQuaternion::getIdentity();
}

// Runs `make` on many random cases (it sets up the trial and returns the
// sweep's verdict) and checks each settled one.
void CheckSweeps(const std::function<SweepVerdict(Random&, Trial&, SweepContact&)>& make, int minimumHits,
                 int minimumMisses) {
  Random r(3);
  int hits = 0, misses = 0;
  for (int i = 0; i < 2000; ++i) {
    Trial trial;
    SweepContact exact;
    const SweepVerdict v = make(r, trial, exact);
    const std::string where = "case " + std::to_string(i);
    const btScalar length = trial.d.length();
    if (v == SweepVerdict::Hit) {
      ++hits;
      EXPECT_NEAR(trial.Distance(exact.fraction), 0, 1e-4f) << where;
      const btScalar before = std::max(btScalar(0), exact.fraction - btScalar(1e-3f) / length);
      btVector3 normal;
      if (before < exact.fraction) {
        EXPECT_GT(trial.Distance(before, &normal), 0) << where;
        EXPECT_GT(exact.normal.dot(normal), 0.99f) << where;
      }
    } else if (v == SweepVerdict::Miss) {
      ++misses;
      EXPECT_GT(trial.Closest(), -1e-4f) << where << " (a graze may touch)";
    } else {
      EXPECT_LT(trial.Distance(0), 1e-4f) << where << ": unsettled though apart at the start";
    }
  }
  EXPECT_GE(hits, minimumHits);
  EXPECT_GE(misses, minimumMisses);
}

TEST(ClosedFormCasts, SphereAgainstTriangleMeetsItsFaceEdgesAndCornersFirst) {
  btSphereShape sphere(1);
  btTriangleShape triangle(btVector3(0, 0, 0), btVector3(1, 0, 0), btVector3(0, 1, 0));
  CheckSweeps(
      [&](Random& r, Trial& trial, SweepContact& exact) {
        const btVector3 tri[3] = {RandomVector(r, 2), RandomVector(r, 2), RandomVector(r, 2)};
        const btScalar margin = r.Range(0.0f, 0.05f);
        sphere = btSphereShape(r.Range(0.05f, 0.6f));
        triangle = btTriangleShape(tri[0], tri[1], tri[2]);
        triangle.setMargin(margin);
        const btVector3 from = RandomVector(r, 3);
        const btVector3 target = (tri[0] + tri[1] + tri[2]) / 3 + RandomVector(r, 1.5f);
        trial = {&sphere, btTransform(btQuaternion::getIdentity(), from), Towards(r, from, target), &triangle,
                 btTransform::getIdentity()};
        return SweepSphereTriangle(trial.from.getOrigin(), trial.d, sphere.getRadius(), tri, margin, 1, exact);
      },
      400, 400);
}

TEST(ClosedFormCasts, CapsuleAgainstTriangleMeetsItsFaceEdgesAndCornersFirst) {
  btCapsuleShape capsule(1, 1);
  btTriangleShape triangle(btVector3(0, 0, 0), btVector3(1, 0, 0), btVector3(0, 1, 0));
  CheckSweeps(
      [&](Random& r, Trial& trial, SweepContact& exact) {
        // Mostly flat, floor-like triangles under capsules, as characters meet them.
        const btVector3 flat(1, 0.2f, 1);
        const btVector3 tri[3] = {RandomVector(r, 2) * flat, RandomVector(r, 2) * flat, RandomVector(r, 2) * flat};
        capsule = btCapsuleShape(r.Range(0.1f, 0.5f), r.Range(0.2f, 1.6f));
        triangle = btTriangleShape(tri[0], tri[1], tri[2]);
        triangle.setMargin(0);
        const btQuaternion rot = r.Range(0.0f, 1.0f) < 0.5f ? btQuaternion::getIdentity() : RandomRotation(r);
        const btVector3 from = RandomVector(r, 2) + btVector3(0, 1.5f, 0);
        trial = {&capsule, btTransform(rot, from),
                 Towards(r, from, (tri[0] + tri[1] + tri[2]) / 3 + RandomVector(r, 1)), &triangle,
                 btTransform::getIdentity()};
        btVector3 s0, s1;
        btScalar radius;
        EXPECT_TRUE(AsSegment(capsule, trial.from, s0, s1, radius));
        return SweepCapsuleTriangle(s0, s1, trial.d, radius, tri, 0, 1, exact);
      },
      150, 400);
}

TEST(ClosedFormCasts, SphereAndCapsuleAgainstBoxMeetItsFacesEdgesAndCornersFirst) {
  for (const bool capsules : {false, true}) {
    SCOPED_TRACE(capsules ? "capsules" : "spheres");
    btBoxShape box(btVector3(1, 1, 1));
    btCapsuleShape capsule(1, 1);
    btSphereShape sphere(1);
    CheckSweeps(
        [&](Random& r, Trial& trial, SweepContact& exact) {
          const btVector3 half(r.Range(0.1f, 2.0f), r.Range(0.1f, 2.0f), r.Range(0.1f, 2.0f));
          box = btBoxShape(half);
          box.setMargin(std::min(0.04f, 0.2f * std::min({half.x(), half.y(), half.z()})));
          const btScalar radius = r.Range(0.05f, 0.5f);
          capsule = btCapsuleShape(radius, r.Range(0.1f, 1.5f));
          sphere = btSphereShape(radius);
          const btConvexShape& moving = capsules ? static_cast<const btConvexShape&>(capsule) : sphere;
          const btVector3 from = RandomVector(r, 4), centre = RandomVector(r, 1);
          trial = {&moving, btTransform(RandomRotation(r), from), Towards(r, from, centre + RandomVector(r, 1.5f)),
                   &box, btTransform(RandomRotation(r), centre)};
          btVector3 s0, s1;
          btScalar rr;
          EXPECT_TRUE(AsSegment(moving, trial.from, s0, s1, rr));
          const btTransform inv = trial.at.inverse();
          const SweepVerdict v = SweepCapsuleBox(inv * s0, inv * s1, inv.getBasis() * trial.d, rr,
                                                 box.getHalfExtentsWithMargin(), box.getMargin(), 1, exact);
          exact.normal = trial.at.getBasis() * exact.normal;
          return v;
        },
        capsules ? 200 : 400, 400);
  }
}

TEST(ClosedFormCasts, ContactsOnFaceEdgeAndCornerOfABox) {
  const btVector3 half(1, 1, 1);
  struct Case {
    const char* what;
    btVector3 from, d;
    btScalar fraction;
    btVector3 normal, point;
  };
  const float s = std::sqrt(0.5f), c = 1.0f / std::sqrt(3.0f);
  const Case cases[] = {
      {"face", {0, 3, 0}, {0, -2, 0}, 0.75f, {0, 1, 0}, {0, 1, 0}},
      {"edge", {2, 2, 0}, {-1, -1, 0}, 1 - 0.5f * s, {s, s, 0}, {1, 1, 0}},
      {"corner", {2, 2, 2}, {-1, -1, -1}, 1 - 0.5f * c, {c, c, c}, {1, 1, 1}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    SweepContact out;
    ASSERT_EQ(SweepCapsuleBox(k.from, k.from, k.d, 0.5f, half, 0, 1, out), SweepVerdict::Hit);
    EXPECT_NEAR(out.fraction, k.fraction, 1e-5f);
    EXPECT_NEAR((out.normal - k.normal).length(), 0, 1e-5f);
    EXPECT_NEAR((out.point - k.point).length(), 0, 1e-5f);
    EXPECT_EQ(SweepCapsuleBox(k.from, k.from, k.d, 0.5f, half, 0, k.fraction - 0.01f, out), SweepVerdict::Miss)
        << "ends before it";
  }
}

TEST(ClosedFormCasts, ShapesOverlappingAtTheStartAreLeftToGjk) {
  const btVector3 half(1, 1, 1);
  const btVector3 floor[3] = {{-5, 0, -5}, {5, 0, -5}, {0, 0, 5}};
  SweepContact out;
  EXPECT_EQ(SweepCapsuleBox({0, 1.2f, 0}, {0, 1.2f, 0}, {0, -1, 0}, 0.5f, half, 0, 1, out), SweepVerdict::Unknown)
      << "a sphere";
  // Thin capsules through the middle: both ends and all edges are far away.
  EXPECT_EQ(SweepCapsuleBox({0, -3, 0}, {0, 3, 0}, {1, 0, 0}, 0.1f, half, 0, 1, out), SweepVerdict::Unknown)
      << "a capsule through a box";
  EXPECT_EQ(SweepCapsuleTriangle({0, -1, 0}, {0, 1, 0}, {1, 0, 0}, 0.1f, floor, 0, 1, out), SweepVerdict::Unknown)
      << "a capsule through a triangle";
  EXPECT_EQ(SweepCapsuleTriangle({0, 0.05f, 0}, {1, 0.05f, 0}, {1, 0, 0}, 0.1f, floor, 0, 1, out),
            SweepVerdict::Unknown)
      << "a capsule lying on a triangle";
}

}  // namespace
}  // namespace engine::physics_detail
