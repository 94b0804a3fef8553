#include <gtest/gtest.h>

#include "HudFixture.h"
#include "game/ui/Joystick.h"

namespace velorin::test {
namespace {

class JoystickTest : public HudFixture {};

TEST(JoystickClamp, EachAxisTruncatedAndClampedOnItsOwn) {
  struct Case {
    engine::Vec2 offset, knob;
  } cases[] = {
      {{250, 30}, {100, 30}},      // only x runs out
      {{-40, -300}, {-40, -100}},  // only y runs out
      {{150, 150}, {100, 100}},    // the corner of a square, not of a circle
      {{12.7f, -3.2f}, {12, -3}},  // whole units, towards zero
      {{0, 0}, {0, 0}},
  };
  for (const Case& c : cases) {
    engine::Vec2 knob = Joystick::ClampToSquare(c.offset, 100);
    EXPECT_EQ(knob.x, c.knob.x) << c.offset.x << "," << c.offset.y;
    EXPECT_EQ(knob.y, c.knob.y) << c.offset.x << "," << c.offset.y;
  }
}

TEST_F(JoystickTest, DragOnTheShippedStickMovesTheKnobWithinASquareAndReleaseCentresIt) {
  SpawnHud();
  hud->Initialize();
  Joystick* stick = Joystick::instance;
  ASSERT_NE(stick, nullptr) << "the HUD has its joystick";
  engine::Vec2 rest = CentreOf(stick->gameObject());

  // Far to the right and a little up (screen y points down; the stick's up is +y).
  DragHeld(0, rest, rest + engine::Vec2(400, -30));
  EXPECT_EQ(stick->knobPosition().x, float(stick->MovementRange));
  EXPECT_NEAR(stick->knobPosition().y, 30, 1);

  // Down and left past both limits: both axes stop at the range.
  events().InjectPointerMove(0, rest + engine::Vec2(-500, 500));
  Frames(1);
  const float range = float(stick->MovementRange);
  EXPECT_EQ(stick->knobPosition(), engine::Vec2(-range, -range));

  Release(0, rest + engine::Vec2(-500, 500));
  EXPECT_EQ(stick->knobPosition(), engine::Vec2(0, 0));
}

TEST_F(JoystickTest, ResetCentresTheKnob) {
  SpawnHud();
  hud->Initialize();
  Joystick* stick = Joystick::instance;
  ASSERT_NE(stick, nullptr);
  engine::Vec2 rest = CentreOf(stick->gameObject());
  DragHeld(0, rest, rest + engine::Vec2(60, 60));
  ASSERT_NE(stick->knobPosition(), engine::Vec2(0, 0));
  stick->Reset();
  EXPECT_EQ(stick->knobPosition(), engine::Vec2(0, 0));
}

}  // namespace
}  // namespace velorin::test
