// What a game mode gives the renderer, checked where the player sees it: a
// far wall is plain in NORMAL and lost in the black fog of EXTREME, whose sky
// is gone and whose ambient light is black.

#include "game/gameplay/ModeRenderSettings.h"

#include <gtest/gtest.h>

#include "../../engine/render/RenderFixture.h"

namespace velorin {
namespace {

using engine::testing::Brightness;

class ModeRenderSettingsTest : public engine::testing::RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    camera = AddCamera({0, 1, 0}, {0, 1, 10});
    camera->clearFlags = engine::CameraClear::Skybox;
    // A white wall 12 m ahead that no light changes (only fog can hide it),
    // and a near green box on the left lit by the ambient light alone.
    Shape(engine::PrimitiveType::Box, {0, 1, 12}, {4, 1, 0.2f}, engine::Color(1, 1, 1, 1), true);
    Shape(engine::PrimitiveType::Box, {-1.5f, 1, 2.5f}, {1.5f, 1.5f, 0.2f}, engine::Color(0, 1, 0, 1), false);
  }
  engine::Camera* camera = nullptr;
};

TEST_F(ModeRenderSettingsTest, AFarWallSeenInNormalIsFoggedOutInExtreme) {
  ApplyRenderSettings(*engine, ModeRenderSettings(GameMode::NORMAL, false, 13, 18), camera);
  engine::Image normal = Frame();
  EXPECT_FALSE(render->settings.fog);
  EXPECT_EQ(camera->farClipPlane, 300);
  const int wallNormal = Brightness(At(normal, kWidth / 2, kHeight / 2));
  const int skyNormal = Brightness(At(normal, kWidth / 2, 5));
  const engine::Vec2 nearBox{kWidth * 0.19f, kHeight / 2.0f};
  EXPECT_GT(wallNormal, 200) << "the far wall is plain";
  const engine::testing::Rgb box = At(normal, nearBox);
  EXPECT_GT(box.g, 40) << "the green box in the scene's ambient light";
  EXPECT_GT(box.g, 2 * (box.r + box.b)) << "the box, not the sky";
  EXPECT_GT(skyNormal, 20) << "the sky is drawn";

  ApplyRenderSettings(*engine, ModeRenderSettings(GameMode::EXTREME, false, 13, 18), camera);
  engine::Image extreme = Frame();
  const engine::RenderSettings& given = render->settings;
  EXPECT_TRUE(given.fog);
  EXPECT_EQ(given.fogStartDistance, 6);
  EXPECT_EQ(given.fogEndDistance, 9);
  EXPECT_EQ(given.fogColor, engine::Color(0, 0, 0, 1));
  EXPECT_EQ(given.ambientMode, engine::AmbientMode::Flat);
  EXPECT_EQ(given.ambientSkyColor, engine::Color(0, 0, 0, 1));
  EXPECT_FALSE(given.skybox);
  EXPECT_EQ(camera->farClipPlane, 15);
  EXPECT_LE(Brightness(At(extreme, kWidth / 2, kHeight / 2)), 3) << "the wall is lost in the fog";
  EXPECT_LE(Brightness(At(extreme, kWidth / 2, 5)), 3) << "no sky";
  EXPECT_LE(Brightness(At(extreme, nearBox)), 3) << "black ambient light";
}

TEST_F(ModeRenderSettingsTest, ExtremeCutScenesUseTheirOwnFogAndALongerView) {
  GameplayRenderSettings cut = ModeRenderSettings(GameMode::EXTREME, true, 13, 18);
  EXPECT_EQ(cut.fogStartDistance, 13);
  EXPECT_EQ(cut.fogEndDistance, 18);
  EXPECT_EQ(cut.farClipPlane, 45);
  ApplyRenderSettings(*engine, cut, camera);
  EXPECT_GT(Brightness(At(Frame(), kWidth / 2, kHeight / 2)), 200) << "12 m is before a 13 m fog start";
  for (GameMode mode : {GameMode::GHOST, GameMode::NORMAL, GameMode::HARD}) {
    GameplayRenderSettings r = ModeRenderSettings(mode, true, 13, 18);
    EXPECT_FALSE(r.fog) << ToString(mode);
    EXPECT_EQ(r.farClipPlane, 300) << ToString(mode);
  }
}

}  // namespace
}  // namespace velorin
