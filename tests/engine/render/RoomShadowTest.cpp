// A closed room under a low sun: no sunlight may reach inside, not even a
// strip where two walls meet or where a wall stands on the floor.

#include <algorithm>

#include "RenderFixture.h"

namespace engine::testing {
namespace {

struct ClosedRoom : RenderTest {
  void SetUp() override {
    RenderTest::SetUp();
    Darkness();
    // Inside 6 x 3 x 6 m, walls and roof 0.2 m thick, the walls standing on the floor slab.
    const Color plaster(0.8f, 0.75f, 0.7f);
    Shape(PrimitiveType::Box, {0, -0.1f, 0}, {6.4f, 0.2f, 6.4f}, plaster, false);
    Shape(PrimitiveType::Box, {0, 3.1f, 0}, {6.4f, 0.2f, 6.4f}, plaster, false);
    Shape(PrimitiveType::Box, {0, 1.5f, 3.1f}, {6.4f, 3, 0.2f}, plaster, false);
    Shape(PrimitiveType::Box, {0, 1.5f, -3.1f}, {6.4f, 3, 0.2f}, plaster, false);
    Shape(PrimitiveType::Box, {3.1f, 1.5f, 0}, {0.2f, 3, 6.0f}, plaster, false);
    Shape(PrimitiveType::Box, {-3.1f, 1.5f, 0}, {0.2f, 3, 6.0f}, plaster, false);
    // The evening sun from the south-east: the west wall, the north wall and
    // the floor face it from inside, each meeting a wall that stands in its way.
    Sun({40, -50, 0}, Color::White(), true)->shadowStrength = 1;
  }
  // The brightest pixel of a view from inside towards a corner and the foot of its walls.
  int Brightest(const Vec3& eye, const Vec3& corner) {
    if (!cam) cam = AddCamera(eye, corner);
    cam->transform()->SetPosition(eye);
    cam->transform()->LookAt(corner);
    Image img = Frame();
    int most = 0;
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) most = std::max(most, Brightness(At(img, x, y)));
    return most;
  }
  Camera* cam = nullptr;
};

TEST_F(ClosedRoom, LetsNoSunInAtAnyShadowedLevel) {
  const struct {
    const char* corner;
    Vec3 eye, at;
  } kViews[] = {
      {"south-west", {-2.2f, 1.2f, -2.2f}, {-3, 0.8f, -3}},
      {"north-east", {2.2f, 1.2f, 2.2f}, {3, 0.8f, 3}},
  };
  render->SetQualityLevel(0);  // no shadows: the sun lights the walls that face it
  for (const auto& v : kViews) ASSERT_GT(Brightest(v.eye, v.at), 300) << v.corner << ": the room is not drawn";
  for (int level : {1, 2}) {
    render->SetQualityLevel(level);
    for (const auto& v : kViews)
      EXPECT_LT(Brightest(v.eye, v.at), 30) << v.corner << " corner at level " << level << ": sunlight inside";
  }
}

}  // namespace
}  // namespace engine::testing
