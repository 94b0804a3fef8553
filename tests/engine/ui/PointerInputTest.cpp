// The player's mouse and fingers reach UI buttons through the engine's input.

#include "UiFixture.h"
#include "engine/input/Input.h"

namespace engine::testing {
namespace {

class PointerInputTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    input = engine->AddSystem(std::make_unique<Input>(*engine));
    canvas = MakeCanvas();
    MakeButton("left", canvas, 100, 100, 200, 100, &leftClicks);
    MakeButton("right", canvas, 700, 100, 200, 100, &rightClicks);
    Frames(1);
  }
  void MouseClick(Vec2 p) {
    input->InjectMouseMove(p);
    input->InjectMouseButton(kMouseLeft, true);
    Frames(1);
    input->InjectMouseButton(kMouseLeft, false);
    Frames(1);
  }

  Input* input = nullptr;
  ui::Canvas* canvas = nullptr;
  int leftClicks = 0, rightClicks = 0;
};

TEST_F(PointerInputTest, AMouseClickOnAButtonClicksIt) {
  MouseClick({150, 150});
  EXPECT_EQ(leftClicks, 1);
  EXPECT_EQ(rightClicks, 0);
  MouseClick({500, 150});  // between the buttons
  EXPECT_EQ(leftClicks, 1);
}

TEST_F(PointerInputTest, ARightClickIsNoPointer) {
  input->InjectMouseMove({150, 150});
  input->InjectMouseButton(kMouseRight, true);
  Frames(1);
  input->InjectMouseButton(kMouseRight, false);
  Frames(1);
  EXPECT_EQ(leftClicks, 0);
}

TEST_F(PointerInputTest, PressingOneButtonAndReleasingOverAnotherClicksNeither) {
  input->InjectMouseMove({150, 150});
  input->InjectMouseButton(kMouseLeft, true);
  Frames(1);
  input->InjectMouseMove({750, 150});
  Frames(1);
  input->InjectMouseButton(kMouseLeft, false);
  Frames(1);
  EXPECT_EQ(leftClicks, 0);
  EXPECT_EQ(rightClicks, 0);
}

TEST_F(PointerInputTest, TwoFingersTapTwoButtonsAtOnce) {
  input->InjectTouch(11, TouchPhase::Began, {150, 150});
  input->InjectTouch(12, TouchPhase::Began, {750, 150});
  Frames(1);
  input->InjectTouch(11, TouchPhase::Ended, {150, 150});
  input->InjectTouch(12, TouchPhase::Ended, {750, 150});
  Frames(2);
  EXPECT_EQ(leftClicks, 1);
  EXPECT_EQ(rightClicks, 1);
}

TEST_F(PointerInputTest, ALostFingerGivesNoClick) {
  input->InjectTouch(3, TouchPhase::Began, {150, 150});
  Frames(1);
  input->ReleaseAll();
  Frames(2);
  EXPECT_EQ(leftClicks, 0);
  EXPECT_EQ(events().pressedPointerCount(), 0);
}

TEST_F(PointerInputTest, InTouchModeTheMouseClicksAsOneFinger) {
  input->mouseActsAsTouch = true;
  MouseClick({150, 150});
  Frames(1);
  EXPECT_EQ(leftClicks, 1);  // once: as a finger, not also as the mouse
}

}  // namespace
}  // namespace engine::testing
