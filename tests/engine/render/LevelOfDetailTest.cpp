// Levels of detail: which level a size on screen picks, and what a frame
// then draws (counted in submitted triangles).

#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "engine/render/LevelOfDetail.h"
#include "engine/render/Primitives.h"
#include "engine/render/SkinnedMesh.h"

namespace engine::testing {
namespace {

std::vector<MeshLevel> TwoLevels() {
  return {{CreatePrimitive(PrimitiveType::Box), 0.5f}, {CreatePrimitive(PrimitiveType::Plane), 0.2f}};
}

TEST(PickLevel, TheSizeOnScreenPicksTheLevelWithAMarginAroundEachThreshold) {
  struct Case {
    float share;
    int current, expected;
  };
  const Case cases[] = {
      {0.9f, 0, 0},  {0.3f, 0, 1},  {0.1f, 0, 2},  {0.9f, 2, 0},  // far from every threshold
      {0.47f, 0, 0}, {0.53f, 1, 1},                               // within the margin: the level stays
      {0.44f, 0, 1}, {0.56f, 1, 0},                               // past it: the level changes
      {0.19f, 1, 1}, {0.17f, 1, 2}, {0.21f, 2, 2}, {0.23f, 2, 1},
      {0.3f, 7, 1},  {0.9f, -3, 0},  // a level out of range from elsewhere
  };
  const std::vector<MeshLevel> levels = TwoLevels();
  for (const Case& c : cases)
    EXPECT_EQ(PickLevel(c.share, levels, c.current), c.expected) << c.share << " from level " << c.current;
  EXPECT_EQ(PickLevel(0.01f, {}, 0), 0);
}

TEST(ScreenShare, IsTheSpheresShareOfTheViewsHeight) {
  const Mat4 proj = glm::perspectiveLH_NO(glm::radians(90.0f), 16.0f / 9.0f, 0.1f, 100.0f);
  const Bounds unit{{0, 0, 10}, Vec3(1.0f / std::sqrt(3.0f))};  // a sphere of radius 1
  EXPECT_NEAR(ScreenShare(unit, Vec3(0), proj), 0.1f, 1e-4f);
  EXPECT_NEAR(ScreenShare(unit, Vec3(0, 0, 5), proj), 0.2f, 1e-4f);
  EXPECT_GT(ScreenShare(unit, Vec3(0, 0, 10), proj), 1.0f);  // inside it
}

class LevelOfDetail : public RenderTest {
 protected:
  // A sphere whose levels are a box (12 triangles) and a plane (2).
  GameObject* Ball() {
    auto mesh = CreatePrimitive(PrimitiveType::Sphere);
    full = int(mesh->indices.size() / 3);
    mesh->levels = TwoLevels();
    mesh->levelBounds = mesh->bounds();
    GameObject* o = Shape(PrimitiveType::None, Vec3(0), Vec3(1), Color::White(), false);
    o->GetComponent<MeshFilter>()->SetMesh(std::move(mesh));
    return o;
  }
  // The same ball skinned to one bone, its own transform.
  GameObject* SkinnedBall() {
    GameObject* o = Ball();
    auto skinned = [](std::shared_ptr<const Mesh> from) {
      auto m = std::make_shared<Mesh>(*from);
      m->boneIndices.assign(m->vertices.size(), {0, 0, 0, 0});
      m->boneWeights.assign(m->vertices.size(), Vec4(1, 0, 0, 0));
      return m;
    };
    auto* filter = o->GetComponent<MeshFilter>();
    auto mesh = skinned(filter->mesh());
    for (MeshLevel& level : mesh->levels) level.mesh = skinned(level.mesh);
    filter->SetMesh(mesh);
    auto* skin = o->AddComponent<SkinnedMesh>();
    skin->bones = {o->transform()};
    skin->inverseBindMatrices = {Mat4(1.0f)};
    skin->boneBounds = {mesh->bounds()};
    return o;
  }
  // Triangles drawn with the camera `distance` in front of the ball.
  int Drawn(float distance) {
    camera->transform()->SetPosition({0, 0, -distance});
    Frame();
    return render->lastFrame().triangles;
  }
  Camera* camera = nullptr;
  int full = 0;
};

TEST_F(LevelOfDetail, FarObjectsDrawCoarserLevelsAndNearOnesTheFullMesh) {
  camera = AddCamera({0, 0, -2}, {0, 0, 0});
  Ball();
  render->SetQualityLevel(2);
  // The ball's sphere (radius sqrt(0.75)) spans half the view's height at
  // about 3 m through the 60 degree field.
  EXPECT_EQ(Drawn(1.5f), full);
  EXPECT_EQ(Drawn(5), 12);
  EXPECT_EQ(Drawn(20), 2);
  EXPECT_EQ(Drawn(1.5f), full);
}

TEST_F(LevelOfDetail, LowDrawsCoarserLevelsNearerThanHigh) {
  camera = AddCamera({0, 0, -2}, {0, 0, 0});
  Ball();
  render->SetQualityLevel(2);
  EXPECT_EQ(Drawn(2.5f), full);
  render->SetQualityLevel(0);
  EXPECT_EQ(Drawn(2.5f), 12);
}

TEST_F(LevelOfDetail, LowTurnsSkinnedMeshesCoarseSoonerThanStillOnes) {
  camera = AddCamera({0, 0, -2}, {0, 0, 0});
  render->SetQualityLevel(0);
  GameObject* still = Ball();
  // Where Low draws the still ball at level 1, the skinned one is already at level 2.
  ASSERT_EQ(Drawn(3), 12);
  still->SetActive(false);
  SkinnedBall();
  EXPECT_EQ(Drawn(3), 2);
  // High draws it whole there, as it does the still one.
  render->SetQualityLevel(2);
  Drawn(1.5f);
  EXPECT_EQ(Drawn(3), full);
}

TEST_F(LevelOfDetail, TheShadowMapTakesTheCoarsestLevel) {
  camera = AddCamera({0, 0, -1.5f}, {0, 0, 0});
  Ball();
  Sun({50, 30, 0}, Color::White(), /*shadows=*/true);
  render->SetQualityLevel(2);
  Frame();
  EXPECT_EQ(render->lastFrame().triangles, full + 2);
  EXPECT_EQ(render->lastFrame().shadowCasters, 1);
}

}  // namespace
}  // namespace engine::testing
