/*
 * Implements the stepping, angle and rotation helpers on top of glm. Angles are in degrees at the
 * interface and radians inside. Most functions catch degenerate input, such as zero vectors or
 * rounding past 1, before it can turn into NaN.
 */
#include "engine/core/Math.h"

#include <limits>

namespace engine::math {

float MoveTowards(float current, float target, float maxDelta) {
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + (target > current ? maxDelta : -maxDelta);
}

Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDelta) {
  Vec3 d = target - current;
  float len = glm::length(d);
  if (len <= maxDelta || len < 1e-9f) return target;
  return current + d / len * maxDelta;
}

// floor makes negative values wrap upwards: Repeat(-30, 360) is -30 + 360 = 330. The clamp catches
// rounding just outside the range.
float Repeat(float t, float length) { return Clamp(t - std::floor(t / length) * length, 0.0f, length); }

float DeltaAngle(float current, float target) {
  // From 350 to 10 the difference -340 wraps to 20; from 10 to 350 it is 340, which becomes -20
  // below.
  float d = Repeat(target - current, 360.0f);
  if (d > 180.0f) d -= 360.0f;
  return d;
}

float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }

bool Approximately(float a, float b) {
  // Relative tolerance; near zero only (almost) exact zero matches.
  return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 8.0f * std::numeric_limits<float>::denorm_min());
}

Quat AngleAxis(float degrees, const Vec3& axis) { return glm::angleAxis(degrees * kDeg2Rad, Normalized(axis)); }

Quat Euler(const Vec3& d) {
  // Applied to a vector: roll about Z first, then pitch about X, then yaw about Y.
  return AngleAxis(d.y, Up()) * AngleAxis(d.x, Right()) * AngleAxis(d.z, Forward());
}

static float Wrap360(float deg) {
  float r = std::fmod(deg, 360.0f);
  if (r < 0) r += 360.0f;
  // A tiny negative angle plus 360 lands at or just under 360, so it is snapped to 0.
  if (r >= 360.0f - 1e-4f) r = 0.0f;
  return r;
}

Vec3 ToEuler(const Quat& qIn) {
  Quat q = glm::normalize(qIn);
  // Rotation matrix of R = Ry * Rx * Rz; read the angles back from it.
  glm::mat3 m = glm::mat3_cast(q);
  // m[col][row]
  float sx = -m[2][1];
  // Rounding can push this slightly past 1, where asin gives NaN.
  sx = Clamp(sx, -1.0f, 1.0f);
  float x = std::asin(sx);
  float y, z;
  // Within about 0.8 degrees of straight up or down, yaw and roll turn about nearly the same axis
  // and cannot be told apart.
  if (std::fabs(sx) < 0.9999f) {
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    // Gimbal lock: put everything into yaw.
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0.0f;
  }
  return {Wrap360(x * kRad2Deg), Wrap360(y * kRad2Deg), Wrap360(z * kRad2Deg)};
}

Quat LookRotation(const Vec3& forwardIn, const Vec3& upIn) {
  Vec3 f = Normalized(forwardIn);
  if (glm::length2(f) < 1e-12f) return Quat(1, 0, 0, 0);
  Vec3 r = glm::cross(upIn, f);
  // The cross product vanishes when up is zero or parallel to forward; a nearly vertical forward
  // then needs Forward() as its substitute up.
  if (glm::length2(r) < 1e-12f) r = glm::cross(std::fabs(f.y) < 0.99f ? Up() : Forward(), f);
  r = glm::normalize(r);
  Vec3 u = glm::cross(f, r);
  glm::mat3 m(r, u, f);  // columns: local X, Y, Z in world space
  return glm::normalize(glm::quat_cast(m));
}

Quat Slerp(const Quat& a, const Quat& b, float t) { return glm::slerp(a, b, Clamp01(t)); }

float Angle(const Quat& a, const Quat& b) {
  // q and -q are the same rotation, so the sign of the dot product is dropped.
  float d = std::fabs(glm::dot(glm::normalize(a), glm::normalize(b)));
  // Angles under roughly 0.16 degrees count as 0, which makes RotateTowards finish exactly on its
  // target.
  return d > 1.0f - 1e-6f ? 0.0f : 2.0f * std::acos(std::min(d, 1.0f)) * kRad2Deg;
}

Quat RotateTowards(const Quat& from, const Quat& to, float maxDegrees) {
  float angle = Angle(from, to);
  if (angle == 0.0f) return to;
  return glm::slerp(from, to, std::min(1.0f, maxDegrees / angle));
}

float Angle(const Vec3& a, const Vec3& b) {
  float denom = std::sqrt(glm::length2(a) * glm::length2(b));
  if (denom < 1e-15f) return 0.0f;
  return std::acos(Clamp(glm::dot(a, b) / denom, -1.0f, 1.0f)) * kRad2Deg;
}

float SignedAngle(const Vec3& from, const Vec3& to, const Vec3& axis) {
  float a = Angle(from, to);
  float s = glm::dot(axis, glm::cross(from, to));
  // Forward to Right about Up gives +90, the reverse -90.
  return s < 0 ? -a : a;
}

Vec3 ProjectOnPlane(const Vec3& v, const Vec3& normal) {
  float n2 = glm::length2(normal);
  if (n2 < 1e-12f) return v;
  // Dividing by the squared length means the normal need not be unit length.
  return v - normal * (glm::dot(v, normal) / n2);
}

}  // namespace engine::math
