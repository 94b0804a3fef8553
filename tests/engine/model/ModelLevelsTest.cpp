// Levels of detail in model files: "NAME_LOD1" beside "NAME" becomes a
// level of NAME's meshes and leaves the node tree; a malformed level is
// named and NAME keeps only its full mesh.

#include "engine/model/ModelLevels.h"

#include <gtest/gtest.h>

#include <functional>

#include "GlbFixture.h"
#include "engine/model/GltfImport.h"

namespace engine::testing {
namespace {

TEST(ModelLevels, ALevelNodeBecomesTheLevelOfEachMaterialsMeshAndLeavesTheTree) {
  std::string error;
  ModelPtr m = ReadModel("square.glb", SquareWithLevel().Build(), error);
  ASSERT_TRUE(m) << error;
  EXPECT_TRUE(m->problems.empty()) << m->problems.front();
  ASSERT_EQ(m->nodes.size(), 1u);
  EXPECT_EQ(m->FindNode("Square_LOD1"), -1);
  EXPECT_EQ(m->roots, std::vector<int>{0});
  EXPECT_EQ(m->triangleCount(), 4u);  // the full mesh only
  const ModelMesh& full = m->meshes[0];
  const ModelMesh& coarse = m->meshes[1];
  ASSERT_EQ(full.primitives.size(), 2u);
  for (std::size_t p = 0; p < 2; ++p) {
    const Mesh& mesh = *full.primitives[p].mesh;
    ASSERT_EQ(mesh.levels.size(), 1u);
    // Red (0) takes the coarse mesh's second primitive, blue its first.
    EXPECT_EQ(mesh.levels[0].mesh, coarse.primitives[1 - p].mesh) << "primitive " << p;
    EXPECT_FLOAT_EQ(mesh.levels[0].below, kLevelThresholds[0]);
    // Sized as the whole square, so both colours switch together.
    EXPECT_NEAR(mesh.levelBounds.extents.x, 1.0f, 1e-5f);
    EXPECT_NEAR(mesh.levelBounds.extents.y, 1.0f, 1e-5f);
  }
}

TEST(ModelLevels, AMalformedLevelIsNamedAndTheNodeDrawsAtFullDetail) {
  struct Case {
    const char* what;
    std::function<void(GlbBuilder&)> damage;
    const char* fault;
  };
  auto coarse = [](GlbBuilder& b) -> nlohmann::json& { return b.doc["meshes"][1]["primitives"]; };
  const Case cases[] = {
      {"more triangles",
       [&](GlbBuilder& b) {
         coarse(b)[0]["indices"] = b.Shorts({0, 1, 2, 0, 2, 1, 1, 2, 0, 2, 1, 0}, "SCALAR");
       },
       "level 1 has 5 triangles, more than the 4 of the level before"},
      {"a material missing", [&](GlbBuilder& b) { coarse(b).erase(0); }, "level 1 lacks material 'Blue'"},
      {"a material added",
       [&](GlbBuilder& b) {
         b.doc["materials"].push_back({{"name", "Green"}});
         coarse(b)[0]["material"] = 2;
       },
       "level 1 has material 'Green' that the full mesh does not"},
      {"the full mesh's material twice", [](GlbBuilder& b) { b.doc["meshes"][0]["primitives"][1]["material"] = 0; },
       "has material 'Red' twice"},
      {"another place",
       [](GlbBuilder& b) {
         b.doc["nodes"][1]["translation"] = {0, 1, 0};
       },
       "level 1 stands in another place"},
      {"a gap", [](GlbBuilder& b) { b.doc["nodes"][1]["name"] = "Square_LOD2"; }, "level 1 is missing"},
      {"no base", [](GlbBuilder& b) { b.doc["nodes"][1]["name"] = "Crate_LOD1"; },
       "node 'Crate_LOD1': no node 'Crate' beside it"},
  };
  for (const Case& c : cases) {
    GlbBuilder b = SquareWithLevel();
    c.damage(b);
    std::string error;
    ModelPtr m = ReadModel("square.glb", b.Build(), error);
    ASSERT_TRUE(m) << c.what << ": " << error;
    ASSERT_EQ(m->problems.size(), 1u) << c.what;
    EXPECT_NE(m->problems[0].find(c.fault), std::string::npos) << c.what << ": " << m->problems[0];
    EXPECT_EQ(m->nodes.size(), 1u) << c.what;  // the level node never spawns
    for (const ModelPrimitive& p : m->meshes[0].primitives) EXPECT_TRUE(p.mesh->levels.empty()) << c.what;
  }
}

}  // namespace
}  // namespace engine::testing
