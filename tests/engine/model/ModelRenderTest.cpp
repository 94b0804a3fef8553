// Models drawn offscreen, checked by their pixels: each material of a mesh,
// a skin that follows its bones, and one GPU copy however many show it.

#include <gtest/gtest.h>

#include <filesystem>

#include "../render/RenderFixture.h"
#include "GlbFixture.h"
#include "engine/core/GameObject.h"
#include "engine/model/ModelLibrary.h"
#include "engine/model/ModelRenderer.h"
#include "engine/model/ModelTypes.h"
#include "engine/motion/AnimationSystem.h"

namespace engine::testing {
namespace {

// Gives a test its own temporary folder, named after the test, and writes two generated models
// into it before the engine is told to look there. The camera stands five metres back and looks at
// height 1, so pixels are found by projecting world points through it.
class ModelRender : public RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    dir = std::filesystem::path(::testing::TempDir()) /
          ("velorin_model_render_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    // Clears what an interrupted earlier run may have left, so a stale model cannot be loaded.
    std::filesystem::remove_all(dir);
    TwoMaterialSquare().Write(dir / "models/square.glb");
    TwoBoneColumn().Write(dir / "models/column.glb");
    InstallMotion(*engine);
    InstallModels(*engine, dir.string());
    camera = AddCamera({0, 1, 5}, {0, 1, 0});
  }
  void TearDown() override {
    // The base teardown comes first, so the model files still exist while it runs.
    RenderTest::TearDown();
    std::filesystem::remove_all(dir);
  }
  // The object stays inactive while the renderer is added, so the model path is already set when
  // SetActive(true) brings it to life.
  GameObject* Show(const std::string& model, const Vec3& at) {
    GameObject* o = engine->CreateObject(model);
    o->SetActive(false);
    o->transform()->SetPosition(at);
    o->AddComponent<ModelRenderer>()->model = model;
    o->SetActive(true);
    return o;
  }
  std::filesystem::path dir;
  Camera* camera = nullptr;
};

TEST_F(ModelRender, AMeshOfTwoMaterialsDrawsBoth) {
  Show("models/square.glb", Vec3(0));
  Image img = Frame();
  // Lit by the default ambient only, each half keeps its hue.
  const Rgb red = At(img, PixelOf(*camera, {-0.5f, 1, 0}));
  const Rgb blue = At(img, PixelOf(*camera, {0.5f, 1, 0}));
  EXPECT_GT(red.r, 40) << red;
  EXPECT_LT(red.b, red.r / 4) << red;
  EXPECT_GT(blue.b, 40) << blue;
  EXPECT_LT(blue.r, blue.b / 4) << blue;
  // This needs a black background, since an uncovered pixel must have brightness 0.
  EXPECT_EQ(Brightness(At(img, PixelOf(*camera, {1.6f, 1, 0}))), 0) << "nothing beside the square";
}

TEST_F(ModelRender, VertexColoursTintTheMaterial) {
  GlbBuilder b = TwoMaterialSquare();
  // A white base colour leaves the vertex colours as the source of the hue.
  b.doc["materials"][0]["pbrMetallicRoughness"]["baseColorFactor"] = {1, 1, 1, 1};
  // Green in linear light, as 16-bit values the way Blender writes them.
  b.doc["meshes"][0]["primitives"][0]["attributes"]["COLOR_0"] =
      b.Shorts({0, 65535, 0, 65535, 0, 65535, 0, 65535, 0, 65535, 0, 65535, 0, 65535, 0, 65535}, "VEC4");
  // Normalized makes 65535 read as 1.0. back() must still be the accessor that Shorts has just
  // added, so add no other accessor in between.
  b.doc["accessors"].back()["normalized"] = true;
  b.Write(dir / "models/tinted.glb");
  Show("models/tinted.glb", Vec3(0));
  const Rgb green = At(Frame(), PixelOf(*camera, {-0.5f, 1, 0}));
  EXPECT_GT(green.g, 40) << green;
  EXPECT_LT(green.r, green.g / 4) << green;
}

TEST_F(ModelRender, ASkinnedMeshFollowsItsBonesOnTheGpu) {
  GameObject* column = Show("models/column.glb", Vec3(0));
  const Vec2 top = PixelOf(*camera, {0, 1.8f, 0});
  // Proves the pixel was lit before the bend, so that darkness there afterwards means the mesh has
  // moved.
  EXPECT_GT(Brightness(At(Frame(), top)), 0) << "the column stands two metres tall";
  // Bending the upper bone 90 degrees lays the top half down towards -X.
  column->GetComponent<ModelRenderer>()->Node("Upper")->SetLocalRotation(
      glm::angleAxis(glm::radians(90.0f), Vec3(0, 0, 1)));
  Image bent = Frame();
  EXPECT_EQ(Brightness(At(bent, top)), 0) << "the top has left";
  // Turning +90 degrees about Z takes +Y to -X, so a point 0.8 above a joint at height 1 lands at
  // (-0.8, 1).
  EXPECT_GT(Brightness(At(bent, PixelOf(*camera, {-0.8f, 1.0f, 0}))), 0) << "and lies to the side";
  EXPECT_GT(Brightness(At(bent, PixelOf(*camera, {0, 0.5f, 0}))), 0) << "the lower half stays";
  // Moving the whole rig moves the drawn mesh, bounds and all.
  column->GetComponent<ModelRenderer>()->Node("Lower")->SetLocalPosition({30, 0, 0});
  Image moved = Frame();
  EXPECT_EQ(Brightness(At(moved, PixelOf(*camera, {0, 0.5f, 0}))), 0);
  // The object itself stayed at the origin, so being culled shows that the box follows the bones.
  EXPECT_EQ(render->lastFrame().culled, 1) << "its box went with it, out of view";
}

TEST_F(ModelRender, ManyObjectsShareOneGpuCopyOfTheModel) {
  // X runs -4.5, -1.5, 1.5, 4.5, far enough back to be in view. Four objects with two primitives
  // make the 8 instances below.
  for (int i = 0; i < 4; ++i) Show("models/square.glb", {float(i) * 3 - 4.5f, 0, -6});
  Frame();
  EXPECT_EQ(render->lastFrame().instances, 8);
  EXPECT_EQ(render->lastFrame().drawCalls, 2) << "one instanced draw per material";
  EXPECT_EQ(render->gpuMeshCount(), 2u) << "two primitives, uploaded once";
}

TEST_F(ModelRender, ADamagedModelIsReportedOnceAndDrawsNothingWhileTheGameGoesOn) {
  std::filesystem::create_directories(dir / "models");
  // The temporary stream closes at the end of the statement, so the text is on disk before Show.
  // It starts with the magic letters of binary glTF, so checking those alone would not reject it.
  std::ofstream(dir / "models/broken.glb") << "glTF but not really";
  Show("models/broken.glb", Vec3(0));
  Show("models/broken.glb", Vec3(1, 0, 0));
  Image img = Frame();
  // A second object and a second frame both give a repeated report the chance to show up.
  Frame();
  int reports = 0;
  for (const std::string& w : warnings)
    reports += w.find("broken.glb: is not a readable glTF binary file") != std::string::npos;
  EXPECT_EQ(reports, 1);
  EXPECT_EQ(Brightness(At(img, kWidth / 2, kHeight / 2)), 0);
}

}  // namespace
}  // namespace engine::testing
