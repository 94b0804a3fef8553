#include "engine/physics/ClosedFormCasts.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace engine::physics_detail {

namespace {

// A ray from `a` along `d` against a capsule around the segment from -half
// to +half on a local axis. Starting outside it, the ray enters the capsule
// where it first enters the side of the cylinder or one of the two spheres.
bool RayCapsule(const btVector3& a, const btVector3& d, int axis, btScalar half, btScalar r, btScalar& t,
                btVector3& normal) {
  btVector3 onAxis(0, 0, 0);
  onAxis[axis] = std::clamp(a[axis], -half, half);
  if ((a - onAxis).length2() <= r * r) return false;  // starts inside
  btVector3 e(0, 0, 0), bottom(0, 0, 0);
  e[axis] = 1;
  bottom[axis] = -half;
  bool hit = false;
  if (RayCylinderSide(a, d, bottom, e, 2 * half, r, t)) {
    hit = true;
    const btVector3 p = a + d * t;
    normal = (p - e * p[axis]) / r;
  }
  for (const btScalar end : {-half, half}) {
    const btVector3 centre = e * end;
    btScalar cap;
    if (RaySphere(a - centre, d, r, cap) && (!hit || cap < t)) {
      hit = true;
      t = cap;
      normal = (a + d * cap - centre) / r;
    }
  }
  return hit;
}

btScalar SegmentDistance2(const btVector3& p, const btVector3& a, const btVector3& b) {
  const btVector3 ab = b - a;
  const btScalar len2 = ab.length2();
  const btScalar s = len2 > 0 ? std::clamp((p - a).dot(ab) / len2, btScalar(0), btScalar(1)) : btScalar(0);
  return (a + ab * s - p).length2();
}

// Squared distance between the segments p1-q1 and p2-q2 (the closest points
// of the two lines, clamped to the segments).
btScalar SegmentSegmentDistance2(const btVector3& p1, const btVector3& q1, const btVector3& p2, const btVector3& q2) {
  const btVector3 d1 = q1 - p1, d2 = q2 - p2, w = p1 - p2;
  const btScalar a = d1.length2(), e = d2.length2(), f = d2.dot(w);
  const btScalar tiny = 1e-12f;
  btScalar s = 0, t = 0;
  if (a <= tiny && e <= tiny) return w.length2();
  if (a <= tiny) {
    t = std::clamp(f / e, btScalar(0), btScalar(1));
  } else {
    const btScalar c = d1.dot(w);
    if (e <= tiny) {
      s = std::clamp(-c / a, btScalar(0), btScalar(1));
    } else {
      const btScalar b = d1.dot(d2), denom = a * e - b * b;
      s = denom > tiny ? std::clamp((b * f - c * e) / denom, btScalar(0), btScalar(1)) : btScalar(0);
      t = (b * s + f) / e;
      if (t < 0) {
        t = 0;
        s = std::clamp(-c / a, btScalar(0), btScalar(1));
      } else if (t > 1) {
        t = 1;
        s = std::clamp((b - c) / a, btScalar(0), btScalar(1));
      }
    }
  }
  return (p1 + d1 * s - (p2 + d2 * t)).length2();
}

// Clips the segment from a to b (parameter 0 to 1) to the half space
// n.(x - p) >= 0; false when nothing is left.
bool ClipToHalfSpace(const btVector3& a, const btVector3& b, const btVector3& n, const btVector3& p, btScalar& lo,
                     btScalar& hi) {
  const btScalar fa = n.dot(a - p), slope = n.dot(b - a);
  if (std::abs(slope) < 1e-12f) return fa >= 0 && lo <= hi;
  const btScalar s = -fa / slope;
  if (slope > 0)
    lo = std::max(lo, s);
  else
    hi = std::min(hi, s);
  return lo <= hi;
}

// The earliest of the candidate contacts offered, before `limit`. A contact
// the motion only grazes (within half a degree of its tangent) is not one:
// nothing stops there, and going on sinks the shape in by microns at most.
// (Bullet's GJK cast does not report such contacts either.)
struct Earliest {
  btScalar limit;
  SweepContact& out;
  btVector3 motion;
  bool hit = false;
  // Whether the contact is taken.
  bool Offer(btScalar t, const btVector3& normal, const btVector3& point) {
    if (t >= limit || (hit && t >= out.fraction)) return false;
    if (normal.dot(motion) > btScalar(-0.01f) * motion.length()) return false;
    hit = true;
    out.fraction = t;
    out.normal = normal;
    out.point = point;
    return true;
  }
};

// A capsule's lowest part relative to a plane it lies wholly outside of:
// `gap` is the distance from its surface to the plane and `speed` how fast
// it closes in. Offers the contact when the touching part, moved to the time
// it reaches the plane, lies on the face; `onFace` clips a segment (0 to 1)
// to the face. Returns whether the plane keeps the capsule off the face for
// the whole motion (a miss, whatever else is found).
template <typename OnFace>
bool FaceContact(const btVector3& s0, const btVector3& s1, const btVector3& d, btScalar e0, btScalar e1, btScalar gap,
                 btScalar speed, const btVector3& normal, btScalar r, Earliest& best, OnFace&& onFace) {
  if (gap >= 0 && gap - speed * best.limit >= 0) return true;
  if (gap < 0 || speed <= 0) return false;
  const btScalar t = gap / speed;
  if (t >= best.limit || (best.hit && t >= best.out.fraction)) return false;
  // Both ends touch when the capsule lies parallel to the plane.
  const btScalar level = 1e-5f;
  const btVector3 a = (e0 <= e1 + level ? s0 : s1) + d * t, b = (e1 <= e0 + level ? s1 : s0) + d * t;
  btScalar lo = 0, hi = 1;
  if (onFace(a, b, lo, hi)) {
    const btVector3 touching = a + (b - a) * ((lo + hi) * 0.5f);
    best.Offer(t, normal, touching - normal * r);
  }
  return false;
}

// A capsule's axis: from its first end along the unit `axis` for `length`.
struct Axis {
  btVector3 start, axis;
  btScalar length;
  Axis(const btVector3& s0, const btVector3& s1) : start(s0), axis(s1 - s0), length(axis.length()) { axis /= length; }
};

// The capsule's side (between its ends) meeting a corner of the obstacle:
// seen from the capsule, the corner moves by -d into the side's cylinder.
void SideMeetsCorner(const Axis& c, const btVector3& d, btScalar R, btScalar r, const btVector3& corner,
                     Earliest& best) {
  btScalar t;
  if (!RayCylinderSide(corner, -d, c.start, c.axis, c.length, R, t)) return;
  const btVector3 start = c.start + d * t;
  const btVector3 onAxis = start + c.axis * c.axis.dot(corner - start);
  const btVector3 normal = (onAxis - corner).normalized();
  best.Offer(t, normal, onAxis - normal * r);
}

// The capsule's side meeting an edge of the obstacle (from p to q) away from
// both of their ends: their lines, which do not turn, come within R of each
// other along the normal they share, and the closest points of the lines then
// lie on both segments.
void SideMeetsEdge(const Axis& c, const btVector3& d, btScalar R, btScalar r, const btVector3& p, const btVector3& q,
                   Earliest& best) {
  btVector3 e = q - p;
  const btScalar edgeLength = e.length();
  if (edgeLength < 1e-6f) return;
  e /= edgeLength;
  btVector3 m = c.axis.cross(e);
  const btScalar sine = m.length();
  if (sine < 1e-4f) return;  // parallel: an end or a corner meets first
  m /= sine;
  const btScalar apart = (c.start - p).dot(m), side = apart >= 0 ? 1 : -1;
  const btScalar gap = side * apart - R, speed = -side * d.dot(m);
  if (gap < 0 || speed <= 0) return;
  const btScalar t = gap / speed;
  if (t >= best.limit) return;
  const btVector3 start = c.start + d * t, w = start - p;
  const btScalar b = c.axis.dot(e), along = c.axis.dot(w), across = e.dot(w), denom = 1 - b * b;
  const btScalar onAxis = (b * across - along) / denom, onEdge = (across - b * along) / denom;
  if (onAxis < 0 || onAxis > c.length || onEdge < 0 || onEdge > edgeLength) return;
  const btVector3 axisPoint = start + c.axis * onAxis;
  const btVector3 normal = (axisPoint - (p + e * onEdge)).normalized();
  best.Offer(t, normal, axisPoint - normal * r);
}

// Squared distance from p to the triangle.
btScalar PointTriangleDistance2(const btVector3& p, const btVector3 tri[3]) {
  const btVector3 winding = (tri[1] - tri[0]).cross(tri[2] - tri[0]);
  bool over = true;
  for (int i = 0; i < 3; ++i)
    if (winding.dot((tri[(i + 1) % 3] - tri[i]).cross(p - tri[i])) < 0) over = false;
  if (over) {
    const btScalar h = winding.dot(p - tri[0]);
    return h * h / winding.length2();
  }
  btScalar best = SegmentDistance2(p, tri[0], tri[1]);
  best = std::min(best, SegmentDistance2(p, tri[1], tri[2]));
  return std::min(best, SegmentDistance2(p, tri[2], tri[0]));
}

// Whether all the points lie further than R beyond the plane through one of
// the triangle's edges across it (normal `n`): then whatever they span
// cannot come within R of the triangle.
bool BeyondAnEdge(std::initializer_list<btVector3> points, const btVector3 tri[3], const btVector3& n, btScalar R) {
  for (int i = 0; i < 3; ++i) {
    const btVector3& p = tri[i];
    btVector3 out = (tri[(i + 1) % 3] - p).cross(n);
    if (out.dot(tri[(i + 2) % 3] - p) > 0) out = -out;
    const btScalar reach = R * out.length();
    bool beyond = true;
    for (const btVector3& x : points)
      if (out.dot(x - p) <= reach) beyond = false;
    if (beyond) return true;
  }
  return false;
}

// Whether the segment passes through the triangle.
bool SegmentCrossesTriangle(const btVector3& s0, const btVector3& s1, const btVector3 tri[3]) {
  const btVector3 winding = (tri[1] - tri[0]).cross(tri[2] - tri[0]);
  const btScalar h0 = winding.dot(s0 - tri[0]), h1 = winding.dot(s1 - tri[0]);
  if ((h0 > 0 && h1 > 0) || (h0 < 0 && h1 < 0) || h0 == h1) return false;
  const btVector3 x = s0 + (s1 - s0) * (h0 / (h0 - h1));
  for (int i = 0; i < 3; ++i)
    if (winding.dot((tri[(i + 1) % 3] - tri[i]).cross(x - tri[i])) < 0) return false;
  return true;
}

// Whether the segment passes through the box of half extents `half` around the origin.
bool SegmentCrossesBox(const btVector3& s0, const btVector3& s1, const btVector3& half) {
  btScalar lo = 0, hi = 1;
  for (int i = 0; i < 3; ++i)
    for (const btScalar side : {btScalar(-1), btScalar(1)}) {
      btVector3 inward(0, 0, 0), face(0, 0, 0);
      inward[i] = -side;
      face[i] = side * half[i];
      if (!ClipToHalfSpace(s0, s1, inward, face, lo, hi)) return false;
    }
  return true;
}

// The twelve edges of the box of half extents `half` around the origin.
template <typename Fn>
void ForEachEdge(const btVector3& half, Fn&& fn) {
  for (int i = 0; i < 3; ++i) {
    const int j = (i + 1) % 3, k = (i + 2) % 3;
    for (const btScalar sj : {btScalar(-1), btScalar(1)})
      for (const btScalar sk : {btScalar(-1), btScalar(1)}) {
        btVector3 p(0, 0, 0);
        p[i] = -half[i];
        p[j] = sj * half[j];
        p[k] = sk * half[k];
        btVector3 q = p;
        q[i] = half[i];
        fn(p, q);
      }
  }
}

template <typename Fn>
void ForEachCorner(const btVector3& half, Fn&& fn) {
  for (int i = 0; i < 8; ++i)
    fn(btVector3((i & 1) ? half.x() : -half.x(), (i & 2) ? half.y() : -half.y(), (i & 4) ? half.z() : -half.z()));
}

// A sphere against the box `core` thickened by R - r (exact): overlapping at
// the start, or first meeting a face, an edge or a corner.
SweepVerdict SweepSphereBox(const btVector3& c, const btVector3& d, btScalar r, btScalar R, const btVector3& core,
                            Earliest& best) {
  btVector3 nearest = c;
  nearest.setMax(-core);
  nearest.setMin(core);
  if ((nearest - c).length2() < R * R) return SweepVerdict::Unknown;
  for (int i = 0; i < 3; ++i)
    for (const btScalar sign : {btScalar(-1), btScalar(1)}) {
      const btScalar speed = -sign * d[i], gap = sign * c[i] - core[i] - R;
      if (gap >= 0 && gap - speed * best.limit >= 0) return SweepVerdict::Miss;  // this face's plane keeps it off
      if (gap < 0 || speed <= 0) continue;
      const btScalar t = gap / speed;
      const btVector3 centre = c + d * t;
      const int j = (i + 1) % 3, k = (i + 2) % 3;
      if (std::abs(centre[j]) > core[j] || std::abs(centre[k]) > core[k]) continue;
      btVector3 n(0, 0, 0);
      n[i] = sign;
      // It was outside this face's plane until then, so nothing comes first.
      if (best.Offer(t, n, centre - n * r)) return SweepVerdict::Hit;
    }
  ForEachEdge(core, [&](const btVector3& p, const btVector3& q) {
    const btVector3 e = (q - p).normalized();
    btScalar t;
    if (RayCylinderSide(c, d, p, e, (q - p).length(), R, t)) {
      const btVector3 centre = c + d * t;
      const btVector3 normal = (centre - (p + e * e.dot(centre - p))).normalized();
      best.Offer(t, normal, centre - normal * r);
    }
  });
  ForEachCorner(core, [&](const btVector3& corner) {
    btScalar t;
    if (RaySphere(c - corner, d, R, t)) {
      const btVector3 centre = c + d * t;
      const btVector3 normal = (centre - corner).normalized();
      best.Offer(t, normal, centre - normal * r);
    }
  });
  return best.hit ? SweepVerdict::Hit : SweepVerdict::Miss;
}

}  // namespace

bool RaySphere(const btVector3& a, const btVector3& d, btScalar r, btScalar& t) {
  const btScalar dd = d.length2(), b = a.dot(d), c = a.length2() - r * r;
  if (c <= 0 || dd <= 0) return false;
  const btScalar disc = b * b - dd * c;
  if (disc < 0) return false;
  t = (-b - std::sqrt(disc)) / dd;
  return t >= 0 && t <= 1;
}

bool RayCylinderSide(const btVector3& a, const btVector3& d, const btVector3& p, const btVector3& axis, btScalar length,
                     btScalar r, btScalar& t) {
  // Across the axis the side is a circle, and the ray's shadow a 2D ray.
  const btVector3 m = a - p;
  const btScalar along = m.dot(axis), speed = d.dot(axis);
  if (!RaySphere(m - axis * along, d - axis * speed, r, t)) return false;
  const btScalar at = along + speed * t;
  return at >= 0 && at <= length;
}

bool AnalyticRay(const btCollisionObject* o, const btVector3& from, const btVector3& to, bool& hit, btScalar& fraction,
                 btVector3& normal) {
  const btCollisionShape* shape = o->getCollisionShape();
  const int type = shape->getShapeType();
  hit = false;
  if (type == SPHERE_SHAPE_PROXYTYPE) {
    const btScalar r = static_cast<const btSphereShape*>(shape)->getRadius();
    const btVector3 a = from - o->getWorldTransform().getOrigin(), d = to - from;
    if (!RaySphere(a, d, r, fraction)) return true;
    hit = true;
    normal = (a + d * fraction) / r;
    return true;
  }
  if (type == CAPSULE_SHAPE_PROXYTYPE) {
    const auto* capsule = static_cast<const btCapsuleShape*>(shape);
    const btTransform inv = o->getWorldTransform().inverse();
    const btVector3 a = inv * from, d = inv * to - a;
    btVector3 n(0, 0, 0);
    if (!RayCapsule(a, d, capsule->getUpAxis(), capsule->getHalfHeight(), capsule->getRadius(), fraction, n))
      return true;
    hit = true;
    normal = o->getWorldTransform().getBasis() * n;
    return true;
  }
  if (type != BOX_SHAPE_PROXYTYPE) return false;
  const btVector3 half = static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin();
  const btTransform inv = o->getWorldTransform().inverse();
  const btVector3 a = inv * from, d = inv * to - a;
  btScalar enter = 0, exit = 1;
  int axis = -1;
  for (int i = 0; i < 3; ++i) {
    if (std::abs(d[i]) < 1e-12f) {
      if (a[i] < -half[i] || a[i] > half[i]) return true;
      continue;
    }
    btScalar t0 = (-half[i] - a[i]) / d[i], t1 = (half[i] - a[i]) / d[i];
    if (t0 > t1) std::swap(t0, t1);
    if (t0 > enter) {
      enter = t0;
      axis = i;
    }
    exit = std::min(exit, t1);
    if (enter > exit) return true;
  }
  if (axis < 0) return true;  // starts inside
  btVector3 n(0, 0, 0);
  n[axis] = d[axis] > 0 ? -1 : 1;
  hit = true;
  fraction = enter;
  normal = o->getWorldTransform().getBasis() * n;
  return true;
}

// The shapes as Bullet's casts see them: the triangle thickened by `margin`,
// the sphere of radius r, so the sphere's centre meets the triangle thickened
// by R = r + margin: its face (moved out by R), the cylinders around its
// edges and the spheres around its corners. Starting outside all of them,
// the centre first meets the thick triangle where it first meets one of them.
SweepVerdict SweepSphereTriangle(const btVector3& c, const btVector3& d, btScalar r, const btVector3 tri[3],
                                 btScalar margin, btScalar limit, SweepContact& out) {
  const btScalar R = r + margin;
  const btVector3 winding = (tri[1] - tri[0]).cross(tri[2] - tri[0]);
  if (winding.length2() < 1e-12f) return SweepVerdict::Unknown;
  btVector3 n = winding.normalized();
  btScalar height = n.dot(c - tri[0]);
  if (height < 0) {
    n = -n;
    height = -height;
  }
  const btScalar approach = -n.dot(d);
  // Staying above the plane, or beyond an edge, it meets nothing.
  if (height >= R && height - approach * limit >= R) return SweepVerdict::Miss;
  if (BeyondAnEdge({c, c + d * limit}, tri, n, R)) return SweepVerdict::Miss;
  if (PointTriangleDistance2(c, tri) < R * R) return SweepVerdict::Unknown;  // overlapping at the start
  Earliest best{limit, out, d};
  if (height >= R && approach > 0) {
    const btScalar t = (height - R) / approach;
    const btVector3 centre = c + d * t;
    bool over = true;
    for (int i = 0; i < 3; ++i)
      if (winding.dot((tri[(i + 1) % 3] - tri[i]).cross(centre - tri[i])) < 0) over = false;
    // It was above the plane until then, so nothing comes first.
    if (over && best.Offer(t, n, centre - n * r)) return SweepVerdict::Hit;
  }
  for (int i = 0; i < 3; ++i) {
    const btVector3& p = tri[i];
    btVector3 e = tri[(i + 1) % 3] - p;
    const btScalar length = e.length();
    if (length < 1e-6f) continue;
    e /= length;
    btScalar t;
    if (RayCylinderSide(c, d, p, e, length, R, t)) {
      const btVector3 centre = c + d * t;
      const btVector3 normal = (centre - (p + e * e.dot(centre - p))).normalized();
      best.Offer(t, normal, centre - normal * r);
    }
    if (RaySphere(c - p, d, R, t)) {
      const btVector3 centre = c + d * t;
      const btVector3 normal = (centre - p).normalized();
      best.Offer(t, normal, centre - normal * r);
    }
  }
  return best.hit ? SweepVerdict::Hit : SweepVerdict::Miss;
}

// A capsule is its axis segment thickened by r, so it meets the triangle
// thickened by margin where the segment first comes within R = r + margin of
// the triangle: one of its two end spheres meets the triangle, or its side
// meets a corner, or an edge away from the ends. (Its side meets the face
// only lying parallel to it, and then also an end or an edge.) The face's
// plane settles most cases first: a miss when the capsule stays on one side
// of it, a hit when its lowest part reaches it over the face.
SweepVerdict SweepCapsuleTriangle(const btVector3& s0, const btVector3& s1, const btVector3& d, btScalar r,
                                  const btVector3 tri[3], btScalar margin, btScalar limit, SweepContact& out) {
  if ((s1 - s0).length2() < 1e-12f) return SweepSphereTriangle(s0, d, r, tri, margin, limit, out);
  btVector3 n = (tri[1] - tri[0]).cross(tri[2] - tri[0]);
  if (n.length2() < 1e-12f) return SweepVerdict::Unknown;
  n.normalize();
  if (n.dot((s0 + s1) * 0.5f - tri[0]) < 0) n = -n;
  const btScalar R = r + margin;
  const btScalar e0 = n.dot(s0 - tri[0]), e1 = n.dot(s1 - tri[0]);
  auto onFace = [&](const btVector3& a, const btVector3& b, btScalar& lo, btScalar& hi) {
    for (int i = 0; i < 3; ++i) {
      const btVector3& p = tri[i];
      btVector3 inward = n.cross(tri[(i + 1) % 3] - p);
      if (inward.dot(tri[(i + 2) % 3] - p) < 0) inward = -inward;
      if (!ClipToHalfSpace(a, b, inward, p, lo, hi)) return false;
    }
    return true;
  };
  Earliest best{limit, out, d};
  if (FaceContact(s0, s1, d, e0, e1, std::min(e0, e1) - R, -n.dot(d), n, r, best, onFace)) return SweepVerdict::Miss;
  if (best.hit) return SweepVerdict::Hit;
  if (BeyondAnEdge({s0, s1, s0 + d * limit, s1 + d * limit}, tri, n, R)) return SweepVerdict::Miss;

  // Overlapping at the start: an end within R, an edge within R, or the axis through the triangle.
  if (PointTriangleDistance2(s0, tri) < R * R || PointTriangleDistance2(s1, tri) < R * R ||
      SegmentCrossesTriangle(s0, s1, tri))
    return SweepVerdict::Unknown;
  for (int i = 0; i < 3; ++i)
    if (SegmentSegmentDistance2(s0, s1, tri[i], tri[(i + 1) % 3]) < R * R) return SweepVerdict::Unknown;

  for (const btVector3& end : {s0, s1}) {
    SweepContact c;
    if (SweepSphereTriangle(end, d, r, tri, margin, limit, c) == SweepVerdict::Hit)
      best.Offer(c.fraction, c.normal, c.point);
  }
  const Axis axis(s0, s1);
  for (int i = 0; i < 3; ++i) {
    SideMeetsCorner(axis, d, R, r, tri[i], best);
    SideMeetsEdge(axis, d, R, r, tri[i], tri[(i + 1) % 3], best);
  }
  return best.hit ? SweepVerdict::Hit : SweepVerdict::Miss;
}

bool AsSegment(const btConvexShape& shape, const btTransform& pose, btVector3& s0, btVector3& s1, btScalar& r) {
  if (shape.getShapeType() == SPHERE_SHAPE_PROXYTYPE) {
    s0 = s1 = pose.getOrigin();
    r = static_cast<const btSphereShape&>(shape).getRadius();
    return true;
  }
  if (shape.getShapeType() != CAPSULE_SHAPE_PROXYTYPE) return false;
  const auto& capsule = static_cast<const btCapsuleShape&>(shape);
  const btVector3 axis = pose.getBasis().getColumn(capsule.getUpAxis()) * capsule.getHalfHeight();
  s0 = pose.getOrigin() - axis;
  s1 = pose.getOrigin() + axis;
  r = capsule.getRadius();
  return true;
}

// Bullet's box is its core (half extents less the margin) thickened by the
// margin; a capsule is its segment thickened by r. So the segment meets the
// core thickened by R = r + margin, at the first contact of an end sphere,
// or of its side with a corner or an edge of the core. Each face's plane
// settles most cases first, as for a triangle.
SweepVerdict SweepCapsuleBox(const btVector3& s0, const btVector3& s1, const btVector3& d, btScalar r,
                             const btVector3& half, btScalar margin, btScalar limit, SweepContact& out) {
  const btVector3 core = half - btVector3(margin, margin, margin);
  const btScalar R = r + margin;
  Earliest best{limit, out, d};
  if ((s1 - s0).length2() < 1e-12f) return SweepSphereBox(s0, d, r, R, core, best);
  for (int i = 0; i < 3; ++i) {
    const int j = (i + 1) % 3, k = (i + 2) % 3;
    for (const btScalar sign : {btScalar(-1), btScalar(1)}) {
      btVector3 n(0, 0, 0);
      n[i] = sign;
      const btScalar e0 = sign * s0[i], e1 = sign * s1[i];
      auto onFace = [&](const btVector3& a, const btVector3& b, btScalar& lo, btScalar& hi) {
        for (const int m : {j, k})
          for (const btScalar side : {btScalar(-1), btScalar(1)}) {
            btVector3 inward(0, 0, 0), edge(0, 0, 0);
            inward[m] = -side;
            edge[m] = side * core[m];
            if (!ClipToHalfSpace(a, b, inward, edge, lo, hi)) return false;
          }
        return true;
      };
      if (FaceContact(s0, s1, d, e0, e1, std::min(e0, e1) - core[i] - R, -sign * d[i], n, r, best, onFace))
        return SweepVerdict::Miss;
    }
  }
  if (best.hit) return SweepVerdict::Hit;

  // Overlapping at the start: an end within R, an edge within R, or the axis through the core.
  bool overlap = SegmentCrossesBox(s0, s1, core);
  for (const btVector3& end : {s0, s1}) {
    btVector3 nearest = end;
    nearest.setMax(-core);
    nearest.setMin(core);
    overlap = overlap || (nearest - end).length2() < R * R;
  }
  ForEachEdge(core, [&](const btVector3& p, const btVector3& q) {
    overlap = overlap || SegmentSegmentDistance2(s0, s1, p, q) < R * R;
  });
  if (overlap) return SweepVerdict::Unknown;

  for (const btVector3& end : {s0, s1}) {
    SweepContact c;
    Earliest sphere{limit, c, d};
    if (SweepSphereBox(end, d, r, R, core, sphere) == SweepVerdict::Hit) best.Offer(c.fraction, c.normal, c.point);
  }
  const Axis axis(s0, s1);
  ForEachCorner(core, [&](const btVector3& corner) { SideMeetsCorner(axis, d, R, r, corner, best); });
  ForEachEdge(core, [&](const btVector3& p, const btVector3& q) { SideMeetsEdge(axis, d, R, r, p, q, best); });
  return best.hit ? SweepVerdict::Hit : SweepVerdict::Miss;
}

}  // namespace engine::physics_detail
