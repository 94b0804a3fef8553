// The order of the opaque draws, seen in the pixels a frame shades: what
// lies behind a nearer surface should be rejected by the depth test, not
// shaded and then painted over.

#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "engine/render/Primitives.h"

namespace engine::testing {
namespace {

class DrawOrder : public RenderTest {
 protected:
  // Pixels shaded in a frame of what is active now (counted a frame late).
  long long Shaded() {
    render->countFragments = true;
    Frame();
    Frame();
    return render->lastFrame().fragments;
  }
};

TEST_F(DrawOrder, ABoxInsideAShellIsDrawnAfterItAndShadesNothing) {
  AddCamera({0, 0, -5}, {0, 0, 0});
  // The box's centre is nearer than the shell's, as the dark box inside a
  // dressed wall is nearer than the far pieces of the wall.
  Shape(PrimitiveType::Sphere, Vec3(0), Vec3(2), Color::White());
  GameObject* box = Shape(PrimitiveType::Box, {0, 0, -0.2f}, Vec3(0.6f), Color::Black());
  const long long both = Shaded();
  box->SetActive(false);
  const long long shellAlone = Shaded();
  EXPECT_GT(shellAlone, 0);
  EXPECT_EQ(both, shellAlone);
}

TEST_F(DrawOrder, FragmentsAreCountedOnlyWhenAskedFor) {
  AddCamera({0, 0, -5}, {0, 0, 0});
  Shape(PrimitiveType::Box, Vec3(0), Vec3(1), Color::White());
  Frame();
  Frame();
  EXPECT_EQ(render->lastFrame().fragments, -1);
  EXPECT_GT(Shaded(), 0);
  render->countFragments = false;
  Frame();
  EXPECT_EQ(render->lastFrame().fragments, -1);
}

}  // namespace
}  // namespace engine::testing
