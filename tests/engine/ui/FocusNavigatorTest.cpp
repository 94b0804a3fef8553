// Moving the focus without a pointer: the arrows and a pad's d-pad pick the
// nearest control that way, Return and A press it, a window over the
// controls keeps the focus to its own, and closing it gives the focus back.

#include <memory>

#include "UiFixture.h"
#include "engine/input/Input.h"
#include "engine/ui/Slider.h"

namespace engine::testing {
namespace {

class FocusNavigatorTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    input = engine->AddSystem(std::make_unique<Input>(*engine));
    // Screen y grows downward. The grid's rows start at y 100 and 250, its columns at x 100 and
    // 400, and the wide button spans x 100 to 600 beneath both columns.
    canvas = MakeCanvas();
    // A grid: two rows of two, and a wide button below.
    topLeft = MakeButton("TopLeft", canvas, 100, 100, 200, 80, &clicks);
    topRight = MakeButton("TopRight", canvas, 400, 100, 200, 80);
    bottomLeft = MakeButton("BottomLeft", canvas, 100, 250, 200, 80);
    bottomRight = MakeButton("BottomRight", canvas, 400, 250, 200, 80);
    wide = MakeButton("Wide", canvas, 100, 400, 500, 80);
    // The navigator gets its first focus in these frames, so a test body starts with TopLeft
    // focused though no key was pressed.
    Frames(2);
  }
  ui::FocusNavigator& focus() { return ui->focus(); }
  // The name "none" stands for a null focus, so a test can compare names without checking the
  // pointer first.
  std::string Focused() {
    ui::Selectable* s = focus().focused();
    return s ? s->gameObject()->name() : "none";
  }
  // Press and release are both injected before the single frame, so a press has to count even
  // though the key is already up when the frame runs.
  void Key(const char* name) {
    input->InjectKey(name, true);
    input->InjectKey(name, false);
    Frames(1);
  }

  Input* input = nullptr;
  ui::Canvas* canvas = nullptr;
  ui::Button *topLeft = nullptr, *topRight = nullptr, *bottomLeft = nullptr, *bottomRight = nullptr, *wide = nullptr;
  int clicks = 0;
};

TEST_F(FocusNavigatorTest, TheArrowsMoveToTheNearestControlThatWayAndReturnPressesIt) {
  EXPECT_EQ(Focused(), "TopLeft") << "the first in reading order";
  struct Step {
    const char* key;
    const char* after;
  } steps[] = {{"right", "TopRight"},   {"right", "TopRight"},  // nothing further right
               {"down", "BottomRight"}, {"down", "Wide"},      {"up", "BottomLeft"},
               {"left", "BottomLeft"},  {"up", "TopLeft"}};
  // The path is cumulative, each step starting where the last one ended. Wide's centre is at x
  // 350, midway between the bottom buttons' centres at 200 and 500, so the step up from it also
  // pins which of two equally near buttons wins: the left one.
  for (const Step& s : steps) {
    Key(s.key);
    EXPECT_EQ(Focused(), s.after) << "after " << s.key;
  }
  // The steps end on TopLeft, the one button wired to the counter, so a count of 1 shows that the
  // focused button was pressed.
  Key("return");
  EXPECT_EQ(clicks, 1);
  Key("tab");
  EXPECT_EQ(Focused(), "TopRight");
}

TEST_F(FocusNavigatorTest, APadsDpadAndStickMoveAndItsAPresses) {
  input->InjectGamepadAdded(1, "Pad");
  input->InjectGamepadButton(1, GamepadButton::DpadDown, true);
  input->InjectGamepadButton(1, GamepadButton::DpadDown, false);
  Frames(1);
  EXPECT_EQ(Focused(), "BottomLeft");
  // Held right, the stick moves once, then again only after the repeat delay.
  input->InjectGamepadAxis(1, GamepadAxis::LeftX, 1);
  Frames(1);
  EXPECT_EQ(Focused(), "BottomRight");
  // X is centred before Y is pushed, so one direction at a time is held.
  input->InjectGamepadAxis(1, GamepadAxis::LeftX, 0);
  input->InjectGamepadAxis(1, GamepadAxis::LeftY, 1);  // up
  Frames(1);
  EXPECT_EQ(Focused(), "TopRight");
  input->InjectGamepadAxis(1, GamepadAxis::LeftY, 0);
  Frames(1);
  // TopLeft is focused directly because no other button here counts clicks.
  focus().Focus(topLeft);
  input->InjectGamepadButton(1, GamepadButton::A, true);
  input->InjectGamepadButton(1, GamepadButton::A, false);
  Frames(1);
  EXPECT_EQ(clicks, 1);
}

TEST_F(FocusNavigatorTest, AWindowOverTheControlsKeepsTheFocusAndGivesItBackWhenItCloses) {
  // Moves off TopLeft, the default, so that getting TopRight back at the end proves the old focus
  // was remembered and not chosen afresh.
  Key("right");
  ASSERT_EQ(Focused(), "TopRight");
  // A shade over everything that takes every press, with a button of its own.
  ui::Image* shade = MakeImage("Shade", canvas, 0, 0, 1280, 720, Color(0, 0, 0, 0.5f));
  MakeButton("Ok", shade, 500, 500, 200, 80);
  Frames(2);
  EXPECT_EQ(Focused(), "Ok");
  EXPECT_EQ(focus().Candidates().size(), 1u) << "the buttons under the shade cannot take it";
  Key("up");
  EXPECT_EQ(Focused(), "Ok");
  // Ok is a child of the shade, so hiding the shade takes the focused button away with it.
  shade->gameObject()->SetActive(false);
  Frames(2);
  EXPECT_EQ(Focused(), "TopRight") << "back where it was";
}

TEST_F(FocusNavigatorTest, TheFrameShowsOnlyAfterTheKeyboardOrAPadWasUsed) {
  EXPECT_FALSE(focus().showingFocus()) << "nothing pressed yet";
  Key("down");
  EXPECT_TRUE(focus().showingFocus());
  EXPECT_EQ(topLeft->currentState(), ui::SelectionState::Normal);
  EXPECT_EQ(bottomLeft->currentState(), ui::SelectionState::Highlighted);
  // No button lies at {5, 5}, so the frame goes because the mouse moved, not because it hovers
  // over a control.
  input->InjectMouseMotion({5, 5}, {5, 5});
  Frames(1);
  EXPECT_FALSE(focus().showingFocus()) << "the mouse points for itself";
}

TEST_F(FocusNavigatorTest, LeftAndRightChangeAFocusedSliderInTenths) {
  auto* slider = MakeRect("Slider", canvas, 700, 100, 300, 60)->gameObject()->AddComponent<ui::Slider>();
  slider->gameObject()->AddComponent<ui::Image>();
  slider->minValue = 0;
  slider->maxValue = 2;
  slider->SetValue(1);
  Frames(1);
  focus().Focus(slider);
  // The range is 0 to 2, so a tenth is 0.2: right takes 1 to 1.2, and two lefts take it to 0.8.
  Key("right");
  EXPECT_FLOAT_EQ(slider->value(), 1.2f);
  Key("left");
  Key("left");
  EXPECT_FLOAT_EQ(slider->value(), 0.8f);
  EXPECT_EQ(Focused(), "Slider") << "the value moved, not the focus";
  Key("left");
  // The slider uses up left and right, so a vertical arrow has to be able to leave it. Where the
  // focus lands is left open.
  Key("down");
  EXPECT_NE(Focused(), "Slider");
}

TEST_F(FocusNavigatorTest, AControlOnACanvasThatIsNotNavigableNeverTakesTheFocus) {
  // The focus was already on TopLeft, so this checks that a held focus is dropped as well as that
  // a key cannot bring it back.
  canvas->navigable = false;
  Frames(2);
  EXPECT_EQ(Focused(), "none");
  Key("down");
  EXPECT_EQ(Focused(), "none");
}

}  // namespace
}  // namespace engine::testing
