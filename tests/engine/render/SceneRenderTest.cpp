#include "RenderFixture.h"

namespace engine::testing {

TEST_F(RenderTest, AnUnlitBoxInFrontOfTheCameraShowsItsColourInTheMiddle) {
  AddCamera({0, 0, -5}, {0, 0, 0});
  Shape(PrimitiveType::Box, {0, 0, 0}, {2, 2, 2}, Color(1, 0, 0));
  Image img = Frame();
  EXPECT_TRUE(Near(At(img, kWidth / 2, kHeight / 2), {255, 0, 0})) << At(img, kWidth / 2, kHeight / 2);
  EXPECT_TRUE(Near(At(img, 2, 2), {0, 0, 0})) << At(img, 2, 2);
}

}  // namespace engine::testing
