/*
 * Tests occlusion culling twice: the culler alone on a table of boxes, then through whole rendered
 * frames. The culler is fed the view, then the occluding boxes, is told to rasterise them, and
 * only then is asked whether an object's bounds are hidden. The frame test checks both sides of
 * the bargain, that a covered box is skipped and that one still in sight is drawn.
 */
#include "engine/render/OcclusionCuller.h"

#include <glm/gtc/matrix_transform.hpp>

#include "RenderFixture.h"

namespace engine::testing {
namespace {

struct Block {
  Vec3 center, size;
};

// Maps a unit cube centred on the origin to the block. The scale is the right-hand factor and so
// acts first; the other way round it would stretch the centre's offset too.
Mat4 BoxModel(const Block& b) {
  return glm::scale(glm::translate(Mat4(1.0f), b.center), b.size);
}

TEST(OcclusionCuller, HidesOnlyWhatBoxesCoverAtEveryPixelNearerThanIt) {
  // The eye at the origin looking along +Z, 320 x 180 pixels.
  const Mat4 viewProj = glm::perspectiveLH_NO(glm::radians(60.0f), 16.0f / 9.0f, 0.1f, 100.0f) *
                        glm::lookAtLH(Vec3(0), Vec3(0, 0, 1), Vec3(0, 1, 0));
  // The near face is at z = 5 - 0.1 = 4.9. The object "flat on the wall's face" spans 4.8 to 4.9,
  // so it touches the wall without being behind it. In the thin gap case the walls end at x =
  // -0.02 and 0.02, which leaves a slit a little over one pixel wide at this resolution, enough to
  // keep the object visible.
  const Block wall{{0, 0, 5}, {10, 10, 0.2f}};
  const struct {
    const char* what;
    std::vector<Block> boxes;
    Block object;
    bool hidden;
  } cases[] = {
      {"behind a wall", {wall}, {{0, 0, 10}, {1, 1, 1}}, true},
      {"in front of the wall", {wall}, {{0, 0, 3}, {1, 1, 1}}, false},
      {"flat on the wall's face", {wall}, {{0, 0, 4.85f}, {1, 1, 0.1f}}, false},
      {"partly beside a narrow wall", {{{0, 0, 5}, {2, 10, 0.2f}}}, {{2, 0, 10}, {1, 1, 1}}, false},
      {"behind a narrow wall, seen small", {{{0, 0, 5}, {2, 10, 0.2f}}}, {{1.2f, 0, 10}, {1, 1, 1}}, true},
      {"behind the seam of two walls that meet",
       {{{-2.5f, 0, 5}, {5, 10, 0.2f}}, {{2.5f, 0, 5}, {5, 10, 0.2f}}},
       {{0, 0, 10}, {1, 1, 1}},
       true},
      {"behind a thin gap between two walls",
       {{{-2.52f, 0, 5}, {5, 10, 0.2f}}, {{2.52f, 0, 5}, {5, 10, 0.2f}}},
       {{0, 0, 10}, {1, 1, 1}},
       false},
      {"behind a box the eye is inside", {{{0, 0, 0}, {20, 20, 20}}}, {{0, 0, 15}, {1, 1, 1}}, false},
      {"behind a wall too small to count",
       {{{0, 0, 5}, {0.05f, 0.05f, 0.05f}}},
       {{0, 0, 50}, {0.01f, 0.01f, 0.01f}},
       false},
      {"with a corner behind the eye", {wall}, {{0, 0, 0}, {1, 1, 1}}, false},
  };
  for (const auto& c : cases) {
    OcclusionCuller culler;
    culler.Begin(viewProj, 0.1f, 320, 180);
    for (const Block& b : c.boxes) culler.AddBox(BoxModel(b));
    culler.Rasterise();
    // Hidden takes a centre and half sizes, while a Block holds full sizes.
    EXPECT_EQ(culler.Hidden({c.object.center, c.object.size * 0.5f}), c.hidden) << c.what;
  }
}

struct Occlusion : RenderTest {};

TEST_F(Occlusion, WallsHideWhatIsBehindThemButNotWhatShowsThroughTheirWindow) {
  Camera* camera = AddCamera({0, 1.5f, -3}, {0, 1.5f, 10});
  // A wall at z = 0 with a window from x -0.5 to 0.5, y 1 to 2.
  Shape(PrimitiveType::Box, {-3, 1.5f, 0}, {5, 3, 0.2f}, Color(0.5f, 0.5f, 0.5f));
  Shape(PrimitiveType::Box, {3, 1.5f, 0}, {5, 3, 0.2f}, Color(0.5f, 0.5f, 0.5f));
  Shape(PrimitiveType::Box, {0, 0.5f, 0}, {1, 1, 0.2f}, Color(0.5f, 0.5f, 0.5f));
  // Covers y 2 to 3 above the window. The green box behind it spans y 2.3 to 2.9 and is the one
  // object expected to be culled.
  GameObject* lintel = Shape(PrimitiveType::Box, {0, 2.5f, 0}, {1, 1, 0.2f}, Color(0.5f, 0.5f, 0.5f));
  Shape(PrimitiveType::Box, {0, 1.5f, 8}, {1, 1, 1}, Color(1, 0, 0));           // seen through the window
  Shape(PrimitiveType::Box, {0, 2.6f, 1.5f}, {1, 0.6f, 0.6f}, Color(0, 1, 0));  // just behind the lintel
  Frame();
  Image img = Frame();
  EXPECT_EQ(render->lastFrame().occluded, 1);
  EXPECT_TRUE(Near(At(img, PixelOf(*camera, {0, 1.5f, 8})), {255, 0, 0})) << At(img, PixelOf(*camera, {0, 1.5f, 8}));
  // Taking the lintel away shows the box behind it in the same frame.
  lintel->SetActive(false);
  img = Frame();
  EXPECT_EQ(render->lastFrame().occluded, 0);
  // The point is on the green box's near face, z = 1.5 - 0.3 = 1.2.
  EXPECT_TRUE(Near(At(img, PixelOf(*camera, {0, 2.6f, 1.2f})), {0, 255, 0}))
      << At(img, PixelOf(*camera, {0, 2.6f, 1.2f}));
}

}  // namespace
}  // namespace engine::testing
