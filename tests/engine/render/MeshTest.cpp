// The greybox shapes and meshes from data, on the CPU side.

#include <gtest/gtest.h>

#include <map>
#include <utility>

#include "../core/EngineFixture.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Primitives.h"

namespace engine::testing {
namespace {

// Runs the same geometric checks on each shape listed in the instantiation below. A new primitive
// is tested only once it is added there, and its size in the expected table unless it fills a unit
// cube.
class PrimitiveShape : public ::testing::TestWithParam<PrimitiveType> {};

// Closed, outward-facing, flat-shaded, and the size the header promises:
// an inside-out face would be culled and leave a hole in every greybox wall.
TEST_P(PrimitiveShape, IsClosedFacesOutwardAndHasItsDocumentedSize) {
  const PrimitiveType type = GetParam();
  std::shared_ptr<Mesh> m = CreatePrimitive(type);
  ASSERT_TRUE(m);
  ASSERT_EQ(m->indices.size() % 3, 0u);
  const Vec3 expected = type == PrimitiveType::Plane      ? Vec3(1, 0, 1)
                        : type == PrimitiveType::Cylinder ? Vec3(1, 2, 1)
                        : type == PrimitiveType::Capsule  ? Vec3(1, 2, 1)
                                                          : Vec3(1);
  // Extents are half sizes, so they are doubled before the comparison: a cylinder 2 high has a y
  // extent of 1.
  const Vec3 size = m->bounds().extents * 2.0f;
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(size[i], expected[i], 1e-4f) << PrimitiveName(type) << " axis " << i;
  EXPECT_NEAR(glm::length(m->bounds().center), 0.0f, 1e-4f);

  // Each edge is used once in each direction: the surface is closed and
  // consistently wound (the plane is open, one-sided).
  auto key = [](const Vec3& p) {
    // Flat shading gives one corner several vertices with different normals, so edges are matched
    // by position and not by index. Rounding to 1/10000 absorbs float noise, as 0.5 and 0.50001
    // both become 5000, and a tuple of integers can be ordered as a map key.
    return std::make_tuple(std::lround(p.x * 1e4), std::lround(p.y * 1e4), std::lround(p.z * 1e4));
  };
  // Counts directed edges: the pair (from, to) is a different key from (to, from).
  std::map<std::pair<decltype(key(Vec3())), decltype(key(Vec3()))>, int> edges;
  for (std::size_t t = 0; t < m->indices.size(); t += 3) {
    const MeshVertex& a = m->vertices[m->indices[t]];
    const MeshVertex& b = m->vertices[m->indices[t + 1]];
    const MeshVertex& c = m->vertices[m->indices[t + 2]];
    Vec3 n = glm::cross(b.position - a.position, c.position - a.position);
    // Must come before the normalize: a triangle without area has a zero cross product, and
    // dividing by its length would give NaN normals.
    ASSERT_GT(glm::length(n), 1e-6f) << "a degenerate triangle";
    n = glm::normalize(n);
    Vec3 centroid = (a.position + b.position + c.position) / 3.0f;
    // The bounds were found centred on the origin, so the centroid serves as the direction
    // outwards from the middle of a convex shape. A face wound the wrong way has its normal
    // against it and a negative dot product.
    if (type != PrimitiveType::Plane) {
      // (The wedge's slope passes through its centre.)
      EXPECT_GE(glm::dot(n, centroid), -1e-5f) << PrimitiveName(type) << " face " << t / 3;
    }
    for (const MeshVertex* v : {&a, &b, &c}) {
      EXPECT_GT(glm::dot(v->normal, n), 0.999f) << "not flat-shaded";
    }
    // Edges follow the winding a, b, c. A neighbour with the same winding walks the shared edge
    // the other way, so a flipped triangle shows up below as a repeated direction.
    ++edges[{key(a.position), key(b.position)}];
    ++edges[{key(b.position), key(c.position)}];
    ++edges[{key(c.position), key(a.position)}];
  }
  // The rim of the plane belongs to one triangle only and has no opposite edge, so the
  // closed-surface check would fail on it.
  if (type == PrimitiveType::Plane) return;
  for (const auto& [edge, count] : edges) {
    EXPECT_EQ(count, 1) << PrimitiveName(type) << ": an edge used twice the same way";
    EXPECT_EQ(edges.count({edge.second, edge.first}), 1u) << PrimitiveName(type) << ": an open edge";
  }
}

// The last argument names each case after its shape. GoogleTest needs these names to be unique and
// free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(Shapes, PrimitiveShape,
                         ::testing::Values(PrimitiveType::Box, PrimitiveType::Plane, PrimitiveType::Cylinder,
                                           PrimitiveType::Sphere, PrimitiveType::Capsule, PrimitiveType::Wedge),
                         [](const auto& info) { return std::string(PrimitiveName(info.param)); });

TEST(PrimitiveNames, ReadInAnyCase) {
  PrimitiveType t = PrimitiveType::None;
  EXPECT_TRUE(PrimitiveFromName("capsule", t));
  EXPECT_EQ(t, PrimitiveType::Capsule);
  // Case is ignored, and "cube" is accepted as another name for Box.
  EXPECT_TRUE(PrimitiveFromName("CUBE", t));
  EXPECT_EQ(t, PrimitiveType::Box);
  EXPECT_FALSE(PrimitiveFromName("torus", t));
}

TEST(MeshFromData, MakesAFlatShadedMeshWithItsBounds) {
  // A square pyramid, four sides and a base.
  std::vector<Vec3> p = {{-1, 0, -1}, {1, 0, -1}, {1, 0, 1}, {-1, 0, 1}, {0, 2, 0}};
  // Six triangles, 18 corners. The apex, index 4, needs a separate vertex for each side because
  // the normals differ: 4 x 3 = 12. The base triangles 0 1 2 and 0 2 3 lie in one plane and share
  // corners 0 and 2, which leaves 4 and makes 16 in all.
  std::vector<std::uint32_t> idx = {0, 4, 1, 1, 4, 2, 2, 4, 3, 3, 4, 0, 0, 1, 2, 0, 2, 3};
  auto m = Mesh::FromData("pyramid", p, idx);
  ASSERT_TRUE(m);
  // Each side its own three corners; the base's two triangles share two.
  EXPECT_EQ(m->vertices.size(), 16u);
  ASSERT_EQ(m->indices.size(), idx.size());
  for (std::size_t t = 0; t < idx.size(); t += 3) {
    // Vertices may be split and renumbered, so positions are compared through the new indices.
    // This also pins the corner order, on which the facing of each triangle depends.
    const Vec3 a = m->vertices[m->indices[t]].position, b = m->vertices[m->indices[t + 1]].position,
               c = m->vertices[m->indices[t + 2]].position;
    EXPECT_EQ(a, p[idx[t]]);
    EXPECT_EQ(b, p[idx[t + 1]]);
    EXPECT_EQ(c, p[idx[t + 2]]);
    const Vec3 face = glm::normalize(glm::cross(b - a, c - a));
    for (std::size_t k = t; k < t + 3; ++k)
      EXPECT_LT(glm::distance(m->vertices[m->indices[k]].normal, face), 1e-5f) << "triangle " << t / 3;
  }
  EXPECT_EQ(m->bounds().min(), Vec3(-1, 0, -1));
  EXPECT_EQ(m->bounds().max(), Vec3(1, 2, 1));
}

TEST(MeshFromData, RefusesMalformedDataNamingTheSourceAndTheFault) {
  const std::vector<Vec3> tri = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  const std::vector<Vec3> twoNormals = {{0, 0, 1}, {0, 0, 1}};
  const struct {
    std::vector<Vec3> positions;
    std::vector<std::uint32_t> indices;
    const std::vector<Vec3>* normals;
    const char* fault;
  } cases[] = {
      {{}, {0, 1, 2}, nullptr, "no vertices"},
      {tri, {0, 1}, nullptr, "multiple of 3"},
      {tri, {0, 1, 3}, nullptr, "index 2 is 3"},
      {{{0, 0, 0}, {1, 0, 0}, {0, NAN, 0}}, {0, 1, 2}, nullptr, "vertex 2"},
      {tri, {0, 1, 2}, &twoNormals, "2 normals for 3 vertices"},
  };
  Log::SetConsole(false);
  // Each row breaks one rule. In the third, the entry at place 2 of the index list is 3, while
  // three vertices allow only 0 to 2. The checks are EXPECT and not ASSERT, so a failing row does
  // not leave the test before the console is switched on again.
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(Mesh::FromData("rock.json", c.positions, c.indices, c.normals, nullptr, &error));
    EXPECT_NE(error.find("rock.json"), std::string::npos) << error;
    EXPECT_NE(error.find(c.fault), std::string::npos) << error;
  }
  Log::SetConsole(true);
}

using MeshFilterTest = EngineTest;

TEST_F(MeshFilterTest, AMeshFilterMakesItsAuthoredMeshWhenItWakes) {
  GameObject* parent = engine->CreateObject("Barrio");
  GameObject* o = engine->CreateObject("Ramp", parent->transform());
  // Inactive before the component is added, so that it does not wake with empty lists. The mesh is
  // made on activation, after the data has been set.
  o->SetActive(false);
  auto* f = o->AddComponent<MeshFilter>();
  f->vertices = {{0, 0, 0}, {0, 1, 1}, {1, 0, 0}};
  f->triangles = {0, 1, 2};
  EXPECT_FALSE(f->mesh());
  o->SetActive(true);
  ASSERT_TRUE(f->mesh());
  EXPECT_EQ(f->mesh()->indices.size(), 3u);

  // Index 7 is out of range for three vertices. A failed rebuild drops the mesh it had instead of
  // keeping the old one, and warns once with the object's path in the hierarchy.
  f->triangles = {0, 1, 7};
  f->Rebuild();
  EXPECT_FALSE(f->mesh());
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("Barrio/Ramp"), std::string::npos) << warnings[0];

  // Choosing a primitive replaces the authored data: the triangle list is emptied, so the bad
  // index is gone too.
  f->SetPrimitive(PrimitiveType::Wedge);
  ASSERT_TRUE(f->mesh());
  EXPECT_TRUE(f->triangles.empty());
}

}  // namespace
}  // namespace engine::testing
