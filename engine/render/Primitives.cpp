/*
 * Builds the greybox meshes out of flat faces and converts between shape types and their names.
 * CreatePrimitive chooses the faces of a shape, and each one ends up in AddFace, either directly
 * or through AddRect, AddDisc or AddRevolved. Faces share no vertices, so each keeps its own
 * normal and the shading stays faceted. The helpers only append to the mesh, so the bounds are
 * computed once, after the last face.
 */
#include "engine/render/Primitives.h"

#include <algorithm>
#include <cctype>
#include <vector>

namespace engine {
namespace {

// AddRevolved and AddDisc both start at angle 0 and step by this count, so a cylinder's caps meet
// its wall without gaps.
constexpr int kSides = 8;

// Adds a triangle or quad, wound so that its face normal points along
// `outward` (clockwise seen from there).
void AddFace(Mesh& m, std::vector<Vec3> p, std::vector<Vec2> uv, const Vec3& outward) {
  // The normal comes from the first three points alone, so the points must be planar, convex and
  // in order around the face.
  Vec3 n = glm::cross(p[1] - p[0], p[2] - p[0]);
  if (glm::length2(n) < 1e-12f) return;  // degenerate (a pole)
  if (glm::dot(n, outward) < 0) {
    std::reverse(p.begin(), p.end());
    std::reverse(uv.begin(), uv.end());
    n = -n;
  }
  n = glm::normalize(n);
  auto base = std::uint32_t(m.vertices.size());
  for (std::size_t i = 0; i < p.size(); ++i) m.vertices.push_back({p[i], n, uv[i]});
  // A fan around the first point: a quad gives 0-1-2 and 0-2-3, and n points give n - 2 triangles.
  for (std::uint32_t i = 1; i + 1 < p.size(); ++i) {
    m.indices.push_back(base);
    m.indices.push_back(base + i);
    m.indices.push_back(base + i + 1);
  }
}

// A flat quad seen from outside along -n with its up direction u.
void AddRect(Mesh& m, const Vec3& center, const Vec3& n, const Vec3& u, float halfWidth, float halfHeight) {
  // n and u must be perpendicular unit vectors. For the box's +Z face, r is (-0.5, 0, 0) and the
  // first corner is (0.5, -0.5, 0.5).
  Vec3 r = glm::cross(n, u) * halfWidth;
  Vec3 up = u * halfHeight;
  AddFace(m, {center - r - up, center - r + up, center + r + up, center + r - up}, {{0, 1}, {0, 0}, {1, 0}, {1, 1}}, n);
}

// A surface of revolution around Y through the profile points (radius, y),
// bottom to top. `axisHalf` bounds the inner axis the outward direction is
// measured from (0 for a sphere, 0.5 for a capsule's cylinder part).
void AddRevolved(Mesh& m, const std::vector<Vec2>& profile, float axisHalf) {
  for (std::size_t k = 0; k + 1 < profile.size(); ++k) {
    for (int s = 0; s < kSides; ++s) {
      float a0 = 2 * kPi * float(s) / kSides, a1 = 2 * kPi * float(s + 1) / kSides;
      auto at = [&](const Vec2& pr, float a) { return Vec3(pr.x * std::cos(a), pr.y, pr.x * std::sin(a)); };
      Vec3 q[4] = {at(profile[k], a0), at(profile[k + 1], a0), at(profile[k + 1], a1), at(profile[k], a1)};
      float u0 = float(s) / kSides, u1 = float(s + 1) / kSides;
      // v falls from 1 at the bottom to 0 at the top in equal steps per profile point, not by
      // distance. The capsule's cylinder band (k = 3 of 8 points) gets 4/7 to 3/7, though it is
      // half the height.
      float v0 = 1 - float(k) / float(profile.size() - 1), v1 = 1 - float(k + 1) / float(profile.size() - 1);
      Vec3 centroid = (q[0] + q[1] + q[2] + q[3]) * 0.25f;
      // Measured from the nearest point of the inner axis: a capsule face below y = -0.5 is
      // measured from the lower hemisphere's centre.
      Vec3 outward = centroid - Vec3(0, math::Clamp(centroid.y, -axisHalf, axisHalf), 0);
      std::vector<Vec3> p;
      std::vector<Vec2> uv;
      const Vec2 uvs[4] = {{u0, v0}, {u0, v1}, {u1, v1}, {u1, v0}};
      for (int i = 0; i < 4; ++i) {
        // At a pole two corners coincide and the quad becomes a triangle: q[1] and q[2] at the
        // top, q[0] and q[3] at the bottom, hence the extra test against the front. The tolerance
        // absorbs radii that rounding leaves slightly off zero.
        bool duplicate = !p.empty() && glm::length2(p.back() - q[i]) < 1e-12f;
        if (i == 3 && glm::length2(p.front() - q[i]) < 1e-12f) duplicate = true;
        if (!duplicate) {
          p.push_back(q[i]);
          uv.push_back(uvs[i]);
        }
      }
      if (p.size() >= 3) AddFace(m, p, uv, outward);
    }
  }
}

void AddDisc(Mesh& m, float y, float radius, float up) {
  std::vector<Vec3> p;
  std::vector<Vec2> uv;
  for (int s = 0; s < kSides; ++s) {
    float a = 2 * kPi * float(s) / kSides;
    p.emplace_back(radius * std::cos(a), y, radius * std::sin(a));
    uv.emplace_back(0.5f + 0.5f * std::cos(a), 0.5f - 0.5f * std::sin(a));
  }
  // In this order the points face -Y, so AddFace reverses them for a top cap.
  AddFace(m, p, uv, {0, up, 0});
}

std::vector<Vec2> HemisphereProfile(float centerY, float radius, int steps, bool top) {
  std::vector<Vec2> out;
  for (int i = 0; i <= steps; ++i) {
    float t = float(i) / float(steps);  // 0 at the pole .. 1 at the equator
    float phi = (1 - t) * (kPi / 2);    // angle from the equator
    // For the capsule's lower half the points are (0, -1), (0.25, -0.933), (0.433, -0.75) and
    // (0.5, -0.5).
    out.emplace_back(radius * std::cos(phi), centerY + (top ? 1 : -1) * radius * std::sin(phi));
  }
  if (top) std::reverse(out.begin(), out.end());  // bottom to top
  return out;
}

}  // namespace

std::shared_ptr<Mesh> CreatePrimitive(PrimitiveType type) {
  auto m = std::make_shared<Mesh>();
  m->name = PrimitiveName(type);
  const Vec3 X{1, 0, 0}, Y{0, 1, 0}, Z{0, 0, 1};
  switch (type) {
    case PrimitiveType::None: return nullptr;
    case PrimitiveType::Box:
      AddRect(*m, Z * 0.5f, Z, Y, 0.5f, 0.5f);
      AddRect(*m, -Z * 0.5f, -Z, Y, 0.5f, 0.5f);
      AddRect(*m, X * 0.5f, X, Y, 0.5f, 0.5f);
      AddRect(*m, -X * 0.5f, -X, Y, 0.5f, 0.5f);
      // Y cannot be its own up direction here: the cross product would be zero and AddFace would
      // drop the face.
      AddRect(*m, Y * 0.5f, Y, Z, 0.5f, 0.5f);
      AddRect(*m, -Y * 0.5f, -Y, -Z, 0.5f, 0.5f);
      break;
    case PrimitiveType::Plane: AddRect(*m, Vec3(0), Y, Z, 0.5f, 0.5f); break;
    case PrimitiveType::Cylinder:
      AddRevolved(*m, {{0.5f, -1.0f}, {0.5f, 1.0f}}, 1.0f);
      AddDisc(*m, 1.0f, 0.5f, 1);
      AddDisc(*m, -1.0f, 0.5f, -1);
      break;
    case PrimitiveType::Sphere: {
      std::vector<Vec2> profile;
      constexpr int kRings = 6;
      for (int i = 0; i <= kRings; ++i) {
        float theta = kPi * float(i) / kRings;  // from the bottom pole
        profile.emplace_back(0.5f * std::sin(theta), -0.5f * std::cos(theta));
      }
      AddRevolved(*m, profile, 0.0f);
      break;
    }
    case PrimitiveType::Capsule: {
      std::vector<Vec2> profile = HemisphereProfile(-0.5f, 0.5f, 3, false);
      std::vector<Vec2> top = HemisphereProfile(0.5f, 0.5f, 3, true);
      // The cylinder part needs no points of its own: it is the band between the two equators,
      // (0.5, -0.5) and (0.5, 0.5).
      profile.insert(profile.end(), top.begin(), top.end());
      AddRevolved(*m, profile, 0.5f);
      break;
    }
    case PrimitiveType::Wedge: {
      const float h = 0.5f;
      AddRect(*m, -Y * h, -Y, -Z, h, h);
      AddRect(*m, Z * h, Z, Y, h, h);
      // The slope, from the front bottom edge up to the back top edge.
      AddFace(*m, {{-h, -h, -h}, {-h, h, h}, {h, h, h}, {h, -h, -h}}, {{0, 1}, {0, 0}, {1, 0}, {1, 1}}, {0, 1, -1});
      AddFace(*m, {{h, -h, -h}, {h, h, h}, {h, -h, h}}, {{0, 1}, {1, 0}, {1, 1}}, X);
      AddFace(*m, {{-h, -h, -h}, {-h, h, h}, {-h, -h, h}}, {{1, 1}, {0, 0}, {0, 1}}, -X);
      break;
    }
  }
  m->RecalculateBounds();
  return m;
}

bool PrimitiveFromName(const std::string& name, PrimitiveType& out) {
  std::string n = name;
  for (char& c : n) c = char(std::tolower(static_cast<unsigned char>(c)));
  // None is left out, so "none" counts as unknown. A failed lookup leaves out untouched.
  for (PrimitiveType t : {PrimitiveType::Box, PrimitiveType::Plane, PrimitiveType::Cylinder, PrimitiveType::Sphere,
                          PrimitiveType::Capsule, PrimitiveType::Wedge}) {
    std::string candidate = PrimitiveName(t);
    for (char& c : candidate) c = char(std::tolower(static_cast<unsigned char>(c)));
    if (candidate == n) {
      out = t;
      return true;
    }
  }
  if (n == "cube") {
    out = PrimitiveType::Box;
    return true;
  }
  return false;
}

const char* PrimitiveName(PrimitiveType type) {
  switch (type) {
    case PrimitiveType::None: return "None";
    case PrimitiveType::Box: return "Box";
    case PrimitiveType::Plane: return "Plane";
    case PrimitiveType::Cylinder: return "Cylinder";
    case PrimitiveType::Sphere: return "Sphere";
    case PrimitiveType::Capsule: return "Capsule";
    case PrimitiveType::Wedge: return "Wedge";
  }
  return "None";
}

}  // namespace engine
