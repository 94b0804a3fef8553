// The player's mouse and fingers reach UI buttons through the engine's input.

#include "UiFixture.h"
#include "engine/input/Input.h"

namespace engine::testing {
namespace {

// The left button covers x 100 to 300 and the right one 700 to 900, both y 100 to 200. So {150,
// 150} is on the left button, {750, 150} on the right one and {500, 150} on neither.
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
  // A frame runs after the press and another after the release, so the UI sees them as two
  // separate steps.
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
  // The mouse is over the left button, so the only reason for no click is which mouse button was
  // used.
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
  // The move gets a frame of its own while the button is held, so the UI has seen the pointer over
  // the second button before the release.
  input->InjectMouseMove({750, 150});
  Frames(1);
  input->InjectMouseButton(kMouseLeft, false);
  Frames(1);
  EXPECT_EQ(leftClicks, 0);
  EXPECT_EQ(rightClicks, 0);
}

TEST_F(PointerInputTest, TwoFingersTapTwoButtonsAtOnce) {
  // The ids keep the two touches apart: each must end on the button where the same id began, and
  // both are down in the same frame.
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
  // Drops the touch without an Ended phase for it. The UI must still let go of the press, so the
  // pressed count returns to zero, but must not treat it as a tap.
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

TEST_F(PointerInputTest, AButtonLightsUpUnderAPointingMouseOnly) {
  auto* left = engine::GameObject::Find("left")->GetComponent<ui::Button>();
  left->colors.highlightedColor = Color(0.9f, 0.9f, 0.9f, 1);
  struct Case {
    const char* what;
    Vec2 mouse;
    bool locked, touch;
    ui::SelectionState state;
  };
  const Case cases[] = {
      {"over it", {150, 150}, false, false, ui::SelectionState::Highlighted},
      {"beside it", {500, 150}, false, false, ui::SelectionState::Normal},
      {"over it with the cursor locked for looking", {150, 150}, true, false, ui::SelectionState::Normal},
      {"over it in touch mode", {150, 150}, false, true, ui::SelectionState::Normal},
  };
  for (const Case& c : cases) {
    // The cursor is unlocked while the mouse moves, so the locked and touch cases begin with the
    // mouse already over the button. The setting applied afterwards must then take the highlight
    // off by itself.
    input->SetCursorLocked(false);
    input->InjectMouseMove(c.mouse);
    Frames(1);
    input->SetCursorLocked(c.locked);
    input->mouseActsAsTouch = c.touch;
    Frames(2);
    EXPECT_EQ(left->currentState(), c.state) << c.what;
  }
  // The last case leaves touch mode on, which would keep the button from lighting up below.
  input->SetCursorLocked(false);
  input->mouseActsAsTouch = false;
  input->InjectMouseMove({150, 150});
  Frames(2);
  // Beyond the reported state, the button's Image must actually take on the highlight colour.
  EXPECT_EQ(left->GetComponent<ui::Image>()->tint, left->colors.highlightedColor);
}

TEST_F(PointerInputTest, ALockedCursorClicksNothingButAPressBegunBeforeItEnds) {
  input->SetCursorLocked(true);
  MouseClick({150, 150});
  EXPECT_EQ(leftClicks, 0) << "a looking mouse points at nothing";
  input->SetCursorLocked(false);
  input->InjectMouseMove({150, 150});
  input->InjectMouseButton(kMouseLeft, true);
  Frames(1);
  // The lock comes between press and release. The pointer must not stay pressed; whether the press
  // still clicks is not checked.
  input->SetCursorLocked(true);
  input->InjectMouseButton(kMouseLeft, false);
  Frames(1);
  EXPECT_EQ(engine::ui::UISystem::Get(*engine).events().pressedPointerCount(), 0) << "the press is let go";
}

}  // namespace
}  // namespace engine::testing
