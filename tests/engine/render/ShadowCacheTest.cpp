/*
 * Checks that shadow casters at rest are kept in a static layer while moving ones are redrawn,
 * first on the cache's own answers and then in rendered pictures. The cache tests change a caster
 * list or the light's view and watch how Split sorts the list into statics and movers and whether
 * it asks for a redraw. The picture tests move real objects and compare the floor's brightness
 * where a shadow should be with a spot in the open.
 */
#include "engine/render/ShadowCasterCache.h"

#include <cmath>

#include "RenderFixture.h"
#include "engine/core/PngFile.h"

namespace engine::testing {
namespace {

// The cache alone: which casters are drawn once and which every frame.
struct CasterCache : ::testing::Test {
  ShadowCasterCache cache;
  Mat4 view{1.0f};
  // Only their addresses matter, as distinct identities; the values are not used.
  int a = 0, b = 0, rod = 0;  // owners
  std::vector<ShadowCasterCache::Caster> casters{
      {&a, &a, Mat4(1.0f), false}, {&b, &b, Mat4(1.0f), false}, {&rod, &rod, Mat4(1.0f), true}};
  std::vector<int> statics, movers;
  // One frame; true when the static layer is drawn again.
  bool Frame() {
    // Track sees the frame's casters before Split sorts them, as a caster's movement decides which
    // list it goes to. The lists hold indices into casters, not owners.
    cache.Track(casters);
    return cache.Split(view, 1024, casters, statics, movers);
  }
};

TEST_F(CasterCache, StillCastersAreDrawnOnceAndSkinnedOnesEveryFrame) {
  EXPECT_TRUE(Frame());
  EXPECT_EQ(statics, (std::vector<int>{0, 1}));
  EXPECT_EQ(movers, (std::vector<int>{2}));
  for (int i = 0; i < 100; ++i) ASSERT_FALSE(Frame()) << "frame " << i;
  view[3][0] = 0.5f;  // the light's view moved
  EXPECT_TRUE(Frame());
  EXPECT_FALSE(Frame());
}

TEST_F(CasterCache, ACasterThatMovesLeavesTheStaticLayerAtOnceAndRejoinsItOnceSettled) {
  Frame();
  casters[1].model[3][0] = 1.0f;  // the door swings
  EXPECT_TRUE(Frame()) << "the static layer must lose the door the frame it moves";
  EXPECT_EQ(statics, (std::vector<int>{0}));
  EXPECT_EQ(movers, (std::vector<int>{1, 2}));
  int redraws = 0;
  // Frame's true counts as 1, so this sums the redraws. The few extra frames catch a second redraw
  // after the door has rejoined.
  for (int i = 0; i < ShadowCasterCache::kSettleFrames + 5; ++i) redraws += Frame();
  EXPECT_EQ(redraws, 1) << "settled, the door is drawn into the static layer once";
  EXPECT_EQ(statics, (std::vector<int>{0, 1}));
}

TEST_F(CasterCache, ACasterGoneOrNewChangesTheStaticLayer) {
  Frame();
  casters.erase(casters.begin());  // a stone picked up
  EXPECT_TRUE(Frame());
  // The same owner address as the erased caster, which must not pass for one that was there all
  // along.
  casters.push_back({&a, &a, Mat4(1.0f), false});  // dropped again, at a reused address
  EXPECT_TRUE(Frame());
  EXPECT_FALSE(Frame());
}

// The pictures: a post on a floor, lit low from behind so that its shadow
// falls along +Z.
struct ShadowPicture : RenderTest {
  void SetUp() override {
    RenderTest::SetUp();
    cam = AddCamera({0, 12, -8}, {0, 0, 2});
    Shape(PrimitiveType::Box, {0, -0.5f, 0}, {30, 1, 30}, Color::White(), false);
    post = Shape(PrimitiveType::Box, {0, 2, 0}, {2, 4, 2}, Color::White(), false);
    render->settings.ambientMode = AmbientMode::Flat;
    render->settings.ambientSkyColor = Color(0.3f, 0.3f, 0.3f);
    Sun({30, 0, 0}, Color::White(), true);
    render->SetQualityLevel(2);
  }
  bool Shaded(const Image& img, const Vec3& at) {
    // The point at x = -6 serves as the sunlit reference, so no test may cast a shadow there.
    return Brightness(At(img, PixelOf(*cam, at))) + 150 < Brightness(At(img, PixelOf(*cam, {-6, 0, 6})));
  }
  Camera* cam = nullptr;
  GameObject* post = nullptr;
};

// The shadow must be right twice: while the post counts as moving, and after it is drawn into the
// static layer again.
TEST_F(ShadowPicture, AMovedCasterTakesItsShadowAlongFromTheFirstFrameAndAfterItSettles) {
  Image img = Frame();
  ASSERT_TRUE(Shaded(img, {0, 0, 6}));
  for (int i = 0; i < 5; ++i) Frame();
  EXPECT_EQ(render->lastFrame().shadowRedraws, 0) << "nothing moved: the static layer is kept";

  post->transform()->SetPosition({5, 2, 0});
  img = Frame();
  EXPECT_FALSE(Shaded(img, {0, 0, 6})) << "no shadow may stay where the post stood";
  EXPECT_TRUE(Shaded(img, {5, 0, 6}));
  for (int i = 0; i < ShadowCasterCache::kSettleFrames + 2; ++i) img = Frame();
  EXPECT_FALSE(Shaded(img, {0, 0, 6}));
  EXPECT_TRUE(Shaded(img, {5, 0, 6})) << "settled into the static layer, the shadow stays where the post is";
}

TEST_F(ShadowPicture, ADoorSwingingOpenMovesItsShadowEachFrame) {
  // As wide as 4 m, the closed door shades x from -2 to 2, and so the point at x = 1.
  post->transform()->SetLocalScale({4, 4, 0.2f});  // a door across the light, hinged at x = -2
  post->transform()->SetPosition({0, 2, 0});
  Image img = Frame();
  ASSERT_TRUE(Shaded(img, {1, 0, 6}));
  for (float yaw : {30.0f, 60.0f, 90.0f}) {
    post->transform()->SetEulerAngles({0, -yaw, 0});
    const float r = glm::radians(yaw);
    // Keeps the hinge in place by moving the centre on a circle of 2 m around it: at 30 degrees to
    // x = -0.27, z = 1, at 90 degrees to x = -2, z = 2.
    post->transform()->SetPosition({-2 + 2 * std::cos(r), 2, 2 * std::sin(r)});
    img = Frame();
  }
  // Open along the light, the door shades only a thin strip.
  EXPECT_FALSE(Shaded(img, {1, 0, 6})) << "the closed door's shadow must be gone";
  EXPECT_TRUE(WritePng(::testing::TempDir() + "velorin_door_open_shadow.png", img));  // to look at
}

TEST_F(ShadowPicture, ASheetSeenFromBothSidesCastsWhicheverSideFacesTheSun) {
  post->SetActive(false);
  // At a height of 2 m under a sun at 30 degrees the shadow lands 2 / tan(30) = 3.46 m further
  // along +Z, which is why the probe is at z = 3.5.
  GameObject* sheet = Shape(PrimitiveType::Plane, {0, 2, 0}, {3, 1, 3}, Color::White(), false);
  sheet->GetComponent<MeshRenderer>()->material.doubleSided = true;
  for (float flip : {0.0f, 180.0f}) {
    sheet->transform()->SetEulerAngles({flip, 0, 0});
    Image img = Frame();
    EXPECT_TRUE(Shaded(img, {0, 0, 3.5f})) << (flip == 0 ? "facing the sun" : "facing away");
  }
}

}  // namespace
}  // namespace engine::testing
