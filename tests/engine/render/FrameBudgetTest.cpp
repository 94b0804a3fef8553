/*
 * Checks what the render system recommends, reports and counts, without timing anything. The first
 * two tests are plain calls: a quality level chosen from a renderer's name, and the text that
 * frame statistics produce. The other two step the fixture's engine and then read the renderer's
 * counters, which hold the result of the frame just drawn.
 */
#include "RenderFixture.h"

namespace engine::testing {
namespace {

TEST(RecommendedQuality, SoftwareRasterisersStartLowAndGraphicsChipsHigh) {
  const struct {
    const char* renderer;
    int level;
  } cases[] = {
      {"llvmpipe (LLVM 15.0.6, 256 bits)", 0},
      {"softpipe", 0},
      {"Google SwiftShader", 0},
      {"Mali-G78", 2},
      {"Adreno (TM) 650", 2},
      {"", 2},
  };
  for (const auto& c : cases) EXPECT_EQ(RenderSystem::RecommendedQualityLevel(c.renderer, 3), c.level) << c.renderer;
}

TEST(FrameStatsReport, GivesTheMedianCountsOnceFramesWereDrawn) {
  FrameStats stats;
  for (float ms : {4.0f, 5.0f, 6.0f}) stats.Add(ms / 1000.0f);
  // Frame times alone give no draw counts, so the report leaves that part out until AddCounts has
  // been called.
  EXPECT_EQ(stats.Report().find("draws"), std::string::npos);
  stats.AddCounts(10, 1000);
  // Added out of order on purpose: the middle of 10, 30, 20 as they came is 30, and only sorting
  // gives 20.
  stats.AddCounts(30, 3000);
  stats.AddCounts(20, 2000);
  EXPECT_NE(stats.Report().find("draws median 20, triangles median 2000"), std::string::npos) << stats.Report();
}

struct FrameBudget : RenderTest {};

TEST_F(FrameBudget, ALoadedSceneHasItsShadersCompiledBeforeItsFirstFrame) {
  engine->scenes().Register(1, "Lit", [this](Scene&) {
    AddCamera({0, 3, -6}, {0, 0, 0})->clearFlags = CameraClear::Skybox;
    Shape(PrimitiveType::Box, {0, 0, 0}, {1, 1, 1}, Color::White(), false);
    Sun({40, 30, 0}, Color::White(), true);
    return true;
  });
  engine->scenes().LoadScene(1);
  engine->Step(1.0f / 60.0f);
  EXPECT_GT(render->variantsPrepared(), 0);
  EXPECT_EQ(render->framesDrawn(), 1) << "the unseen frame of the load is not counted as drawn";
}

TEST_F(FrameBudget, CamerasUnderOneThatFillsTheScreenAreNotDrawn) {
  AddCamera({0, 3, -6}, {0, 0, 0}, 0);
  AddCamera({0, 3, -6}, {0, 0, 0}, 1)->backgroundColor = Color(0, 1, 0);
  Shape(PrimitiveType::Box, {0, 0, 0}, {1, 1, 1}, Color::White());
  Image img = Frame();
  EXPECT_EQ(render->lastFrame().cameras, 1);
  // Pixel (2, 2) lies in the corner, away from the box, so it shows the upper camera's background.
  EXPECT_TRUE(Near(At(img, 2, 2), {0, 255, 0})) << At(img, 2, 2);
}

}  // namespace
}  // namespace engine::testing
