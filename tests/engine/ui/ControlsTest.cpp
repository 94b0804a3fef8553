/*
 * Drives buttons, toggles and sliders with injected pointer events and checks both their state and
 * what they show. The tests build a small canvas through the fixture, queue presses, moves and
 * releases, and run a frame so that the events and the visual changes take effect before the
 * checks. Slider tests also compare the fill or handle rectangle with the value, since the two
 * have to agree.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"

namespace engine::testing {
namespace {

TEST_F(UiTest, ButtonShowsPressedAndDisabledLooksOverItsOwnColour) {
  ui::Canvas* canvas = MakeCanvas();
  ui::Button* b = MakeButton("b", canvas, 0, 0, 100, 100);
  auto* image = b->GetComponent<ui::Image>();
  image->color = Color(1, 0.5f, 0, 1);
  b->colors.pressedColor = Color(0.5f, 0.5f, 0.5f, 1);
  Frames(1);
  EXPECT_EQ(image->tint, Color::White());
  events().InjectPointerDown(0, {50, 50});
  Frames(1);
  EXPECT_TRUE(b->isPressed());
  // The drawn colour is the authored colour times the tint, channel by channel: 1 x 0.5, 0.5 x
  // 0.5, 0 x 0.5, and alpha 1 x 1.
  EXPECT_EQ(image->drawColor(), Color(0.5f, 0.25f, 0, 1));
  events().InjectPointerUp(0, {50, 50});
  Frames(1);
  EXPECT_EQ(image->tint, Color::White());
  b->interactable = false;
  Frames(1);
  EXPECT_EQ(b->currentState(), ui::SelectionState::Disabled);
  EXPECT_EQ(image->tint, b->colors.disabledColor);
  EXPECT_EQ(image->color, Color(1, 0.5f, 0, 1));  // the authored colour is untouched
}

TEST_F(UiTest, SpriteSwapShowsThePressedSpriteAndRestoresTheCurrentOne) {
  ui::Canvas* canvas = MakeCanvas();
  ui::Button* b = MakeButton("b", canvas, 0, 0, 100, 100);
  auto* image = b->GetComponent<ui::Image>();
  auto normal = ui::MakeSprite(std::make_shared<engine::Image>(4, 4), "normal");
  auto pressed = ui::MakeSprite(std::make_shared<engine::Image>(4, 4), "pressed");
  image->sprite = normal;
  b->transition = ui::Transition::SpriteSwap;
  b->spriteState.pressedSprite = pressed;
  events().InjectPointerDown(0, {50, 50});
  Frames(1);
  EXPECT_EQ(image->sprite, pressed);
  events().InjectPointerUp(0, {50, 50});
  Frames(1);
  // The swap must remember the sprite that was there before the press, since the button's sprite
  // state was given only the pressed one.
  EXPECT_EQ(image->sprite, normal);
}

TEST_F(UiTest, TogglesInAGroupKeepOneOn) {
  ui::Canvas* canvas = MakeCanvas();
  auto* group = canvas->gameObject()->AddComponent<ui::ToggleGroup>();
  std::vector<ui::Toggle*> toggles;
  std::vector<int> changes(3, 0);
  for (int i = 0; i < 3; ++i) {
    ui::Image* box = MakeImage("toggle" + std::to_string(i), canvas, float(i) * 100, 0, 80, 80);
    auto* t = box->gameObject()->AddComponent<ui::Toggle>();
    t->graphic = MakeImage("tick", box, 10, 10, 60, 60);
    t->SetGroup(group);
    // The index is captured by value because the loop variable is gone by the time a click calls
    // the listener; the counters outlive the clicks and are captured by reference.
    t->onValueChanged.AddListener([&changes, i](bool) { ++changes[std::size_t(i)]; });
    toggles.push_back(t);
  }
  // Sets the starting state without calling listeners, so the counters still stand at zero before
  // the first click.
  toggles[0]->SetIsOnWithoutNotify(true);
  Frames(1);
  EXPECT_TRUE(toggles[0]->graphic->enabled());
  EXPECT_FALSE(toggles[1]->graphic->enabled());
  // The second toggle covers x 100 to 180 and y 0 to 80. Switching it on makes the group switch
  // the first one off, and both report the change, which gives counts of 1, 1 and 0.
  Click({140, 40});
  EXPECT_FALSE(toggles[0]->isOn());
  EXPECT_TRUE(toggles[1]->isOn());
  EXPECT_EQ(group->ActiveToggle(), toggles[1]);
  EXPECT_EQ(changes, (std::vector<int>{1, 1, 0}));
  Click({140, 40});  // the one that is on stays on
  EXPECT_TRUE(toggles[1]->isOn());
  // Only with this flag may a click switch off the active toggle and leave the group with none on.
  group->allowSwitchOff = true;
  Click({140, 40});
  EXPECT_EQ(group->ActiveToggle(), nullptr);
  EXPECT_FALSE(toggles[1]->graphic->enabled());
}

struct SliderCase {
  ui::SliderDirection direction;
  Vec2 press;      // screen point on the 400 x 40 slider at (100, 100)
  float expected;  // value in 0..10
};

class SliderPressTest : public UiTest, public ::testing::WithParamInterface<SliderCase> {};

TEST_P(SliderPressTest, PressingSetsTheValueUnderThePointer) {
  const SliderCase& c = GetParam();
  ui::Canvas* canvas = MakeCanvas();
  bool vertical = c.direction == ui::SliderDirection::TopToBottom || c.direction == ui::SliderDirection::BottomToTop;
  ui::Image* track = MakeImage("track", canvas, 100, 100, vertical ? 40 : 400, vertical ? 400 : 40);
  auto* slider = track->gameObject()->AddComponent<ui::Slider>();
  ui::RectTransform* area = MakeRect("fill area", track, 0, 0, 10, 10);
  area->Stretch();
  ui::Image* fill = MakeImage("fill", area, 0, 0, 10, 10);
  fill->rectTransform()->Stretch();
  slider->fillRect = fill->rectTransform();
  slider->direction = c.direction;
  // The minimum is left at its default; the expected values rely on a range of 0 to 10.
  slider->maxValue = 10;
  std::vector<float> heard;
  slider->onValueChanged.AddListener([&](float v) { heard.push_back(v); });
  events().InjectPointerDown(0, c.press);
  events().InjectPointerUp(0, c.press);
  Frames(1);
  EXPECT_NEAR(slider->value(), c.expected, 1e-4f);
  // A press that yields the value the slider already has must not notify, so the case at the very
  // start of the track expects silence.
  EXPECT_EQ(heard.size(), c.expected == 0 ? 0u : 1u);
  // The fill covers the value's share of the track, from the start side.
  Rect2D f = fill->rectTransform()->ScreenRect();
  // The track is 400 long along its own axis in either orientation, so a value of 2.5 has to give
  // a fill 100 px long.
  float share = (vertical ? f.height : f.width) / 400.0f;
  EXPECT_NEAR(share, c.expected / 10, 1e-4f);
}

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// SliderCase.
void PrintTo(const SliderCase& c, std::ostream* os) {
  *os << "direction " << int(c.direction) << " value " << c.expected;
}

// Screen y grows downwards. A press at x 200 is 100 px into the track, a quarter, giving 2.5 or
// 7.5 when reversed; y 400 is 300 px down, giving 7.5 from the top or 2.5 from the bottom.
INSTANTIATE_TEST_SUITE_P(Directions, SliderPressTest,
                         ::testing::Values(SliderCase{ui::SliderDirection::LeftToRight, {200, 120}, 2.5f},
                                           SliderCase{ui::SliderDirection::RightToLeft, {200, 120}, 7.5f},
                                           SliderCase{ui::SliderDirection::TopToBottom, {120, 400}, 7.5f},
                                           SliderCase{ui::SliderDirection::BottomToTop, {120, 400}, 2.5f},
                                           SliderCase{ui::SliderDirection::LeftToRight, {100, 120}, 0.0f}));

TEST_F(UiTest, SliderFollowsADragFromItsHandleWithoutJumping) {
  ui::Canvas* canvas = MakeCanvas();
  ui::Image* track = MakeImage("track", canvas, 100, 100, 400, 40);
  auto* slider = track->gameObject()->AddComponent<ui::Slider>();
  ui::RectTransform* slide = MakeRect("handle area", track, 0, 0, 10, 10);
  slide->Stretch();
  ui::Image* handle = MakeImage("handle", slide, 0, 0, 20, 40);
  // With the pivot at half its width, the handle is centred on the value's point: 50 of 100 lies
  // at 300, so its left edge is at 290.
  handle->rectTransform()->SetPivot({0.5f, 0});
  slider->handleRect = handle->rectTransform();
  slider->wholeNumbers = true;
  slider->minValue = 0;
  slider->maxValue = 100;
  slider->SetValue(50);
  EXPECT_NEAR(handle->rectTransform()->ScreenRect().x, 290, 1e-3f);  // centred at 300
  events().InjectPointerDown(0, {305, 120});                         // on the handle, 5 px right of its centre
  Frames(1);
  EXPECT_EQ(slider->value(), 50);  // pressing the handle does not move it
  // The 5 px grab offset is kept, so the handle's centre goes to 340, and (340 - 100) / 400 gives
  // 60.
  events().InjectPointerMove(0, {345, 120});
  Frames(1);
  EXPECT_EQ(slider->value(), 60);  // 40 px of 400 = 10; whole numbers
  events().InjectPointerMove(0, {900, 120});
  events().InjectPointerUp(0, {900, 120});
  Frames(1);
  EXPECT_EQ(slider->value(), 100);  // clamped at the end
  slider->interactable = false;
  // Left of the handle on the track, this press would lower the value if the slider still took
  // input.
  events().InjectPointerDown(0, {150, 120});
  events().InjectPointerUp(0, {150, 120});
  Frames(1);
  EXPECT_EQ(slider->value(), 100);
}

}  // namespace
}  // namespace engine::testing
