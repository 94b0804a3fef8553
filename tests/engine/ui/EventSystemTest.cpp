#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"

namespace engine::testing {
namespace {

// Records the drag events it receives, per pointer.
class DragRecorder final : public Component,
                           public ui::IBeginDragHandler,
                           public ui::IDragHandler,
                           public ui::IEndDragHandler {
 public:
  struct Drag {
    int pointer;
    Vec2 total{0};
    int moves = 0;
    bool ended = false;
  };
  void OnBeginDrag(ui::PointerEventData& e) override { drags.push_back({e.pointerId}); }
  void OnDrag(ui::PointerEventData& e) override {
    for (Drag& d : drags)
      if (d.pointer == e.pointerId && !d.ended) d.total += e.delta, ++d.moves;
  }
  void OnEndDrag(ui::PointerEventData& e) override {
    for (Drag& d : drags)
      if (d.pointer == e.pointerId) d.ended = true;
  }
  std::vector<Drag> drags;
};

TEST_F(UiTest, AClickReachesOnlyTheTopmostButton) {
  ui::Canvas* canvas = MakeCanvas();
  int below = 0, above = 0;
  ui::Button* lower = MakeButton("lower", canvas, 100, 100, 200, 100, &below);
  ui::Button* upper = MakeButton("upper", canvas, 200, 150, 200, 100, &above);  // later sibling: drawn on top
  Click({250, 175});                                                            // where they overlap
  EXPECT_EQ(above, 1);
  EXPECT_EQ(below, 0);
  Click({120, 120});  // only the lower one is there
  EXPECT_EQ(below, 1);
  EXPECT_EQ(above, 1);

  lower->transform()->SetAsLastSibling();  // now the lower one is on top
  Click({250, 175});
  EXPECT_EQ(below, 2);
  EXPECT_EQ(above, 1);

  // A canvas with a higher sort order wins whatever the creation order.
  ui::Canvas* overlay = MakeCanvas("overlay", 5);
  int top = 0;
  MakeButton("top", overlay, 240, 160, 20, 20, &top);
  canvas->SetSortOrder(0);
  Click({250, 170});
  EXPECT_EQ(top, 1);
  EXPECT_EQ(below, 2);
  overlay->SetSortOrder(-1);
  Click({250, 170});
  EXPECT_EQ(top, 1);
  EXPECT_EQ(below, 3);
  (void)upper;
}

TEST_F(UiTest, ChildrenOfAButtonPassItTheirPresses) {
  ui::Canvas* canvas = MakeCanvas();
  int clicks = 0;
  ui::Button* b = MakeButton("button", canvas, 100, 100, 300, 100, &clicks);
  MakeImage("icon", b, 10, 10, 80, 80);  // a raycast target without handlers
  auto* label = MakeRect("label", b, 100, 0, 200, 100)->gameObject()->AddComponent<ui::Text>();
  label->text = "Play";
  Click({150, 150});  // on the icon
  Click({300, 150});  // on the label, which lets presses through
  EXPECT_EQ(clicks, 2);
}

TEST_F(UiTest, PressAndReleaseMustHappenOnTheSameButton) {
  ui::Canvas* canvas = MakeCanvas();
  int a = 0, b = 0;
  MakeButton("a", canvas, 0, 0, 100, 100, &a);
  MakeButton("b", canvas, 200, 0, 100, 100, &b);
  events().InjectPointerDown(0, {50, 50});
  events().InjectPointerUp(0, {250, 50});
  Frames(1);
  EXPECT_EQ(a + b, 0);
  // A small wobble below the drag threshold is still a click.
  events().InjectPointerDown(0, {50, 50});
  events().InjectPointerMove(0, {55, 53});
  events().InjectPointerUp(0, {56, 54});
  Frames(1);
  EXPECT_EQ(a, 1);
  // Released outside every element: no click, nothing breaks.
  events().InjectPointerDown(0, {50, 50});
  events().InjectPointerUp(0, {700, 500});
  Frames(1);
  EXPECT_EQ(a, 1);
}

TEST_F(UiTest, DisabledButtonsAndGroupsWithoutInteractionGiveNoClick) {
  ui::Canvas* canvas = MakeCanvas();
  int clicks = 0;
  ui::RectTransform* panel = MakeRect("panel", canvas, 0, 0, 400, 400);
  ui::Button* b = MakeButton("b", panel, 0, 0, 100, 100, &clicks);
  b->interactable = false;
  Click({50, 50});
  EXPECT_EQ(clicks, 0);
  b->interactable = true;
  auto* group = panel->gameObject()->AddComponent<ui::CanvasGroup>();
  group->interactable = false;
  Click({50, 50});
  EXPECT_EQ(clicks, 0);
  EXPECT_FALSE(b->IsInteractable());
  group->interactable = true;
  Click({50, 50});
  EXPECT_EQ(clicks, 1);
}

TEST_F(UiTest, TwoSimultaneousTouchesDriveTwoDrags) {
  ui::Canvas* canvas = MakeCanvas();
  auto* joystick = MakeImage("joystick", canvas, 0, 0, 640, 720)->gameObject()->AddComponent<DragRecorder>();
  auto* look = MakeImage("look", canvas, 640, 0, 640, 720)->gameObject()->AddComponent<DragRecorder>();
  events().InjectPointerDown(3, {200, 500});  // left thumb
  Frames(1);
  events().InjectPointerDown(7, {1000, 300});  // right thumb, while the left one is held
  Frames(1);
  for (int i = 1; i <= 10; ++i) {
    events().InjectPointerMove(3, {200.0f + 4 * i, 500.0f - 2 * i});
    events().InjectPointerMove(7, {1000.0f - 6 * i, 300});
    Frames(1);
  }
  EXPECT_EQ(events().pressedPointerCount(), 2);
  ASSERT_EQ(joystick->drags.size(), 1u);
  ASSERT_EQ(look->drags.size(), 1u);
  EXPECT_EQ(joystick->drags[0].pointer, 3);
  EXPECT_EQ(look->drags[0].pointer, 7);
  // Drags begin once past the 10 px threshold (the left thumb at its 3rd
  // step, the right one at its 2nd) and each sees only its own finger.
  EXPECT_EQ(joystick->drags[0].total, Vec2(8 * 4, 8 * -2));
  EXPECT_EQ(look->drags[0].total, Vec2(9 * -6, 0));
  // The right thumb lifts; the left one keeps dragging.
  events().InjectPointerUp(7, {940, 300});
  events().InjectPointerMove(3, {260, 470});
  Frames(1);
  EXPECT_TRUE(look->drags[0].ended);
  EXPECT_FALSE(joystick->drags[0].ended);
  EXPECT_EQ(joystick->drags[0].total, Vec2(8 * 4 + 20, 8 * -2 - 10));
  events().InjectPointerUp(3, {260, 470});
  Frames(1);
  EXPECT_TRUE(joystick->drags[0].ended);
  EXPECT_EQ(events().pressedPointerCount(), 0);
}

struct GroupCase {
  float alpha;
  bool blocks;
  bool clickPasses;
};

void PrintTo(const GroupCase& c, std::ostream* os) {
  *os << "alpha " << c.alpha << (c.blocks ? ", blocking" : ", not blocking");
}

class BlockingGroupTest : public UiTest, public ::testing::WithParamInterface<GroupCase> {};

TEST_P(BlockingGroupTest, AGroupOverTheMenuDecidesWhetherClicksPass) {
  const GroupCase& c = GetParam();
  ui::Canvas* menu = MakeCanvas("menu", 0);
  int clicks = 0;
  MakeButton("play", menu, 500, 300, 280, 120, &clicks);
  ui::Canvas* fade = MakeCanvas("fade", 100);
  auto* group = fade->gameObject()->AddComponent<ui::CanvasGroup>();
  group->alpha = c.alpha;
  group->SetBlocksRaycasts(c.blocks);
  MakeImage("black", fade, 0, 0, 1280, 720, Color::Black());
  Click({640, 360});
  EXPECT_EQ(clicks, c.clickPasses ? 1 : 0);
  // At opacity 0 the screen is not drawn, blocking or not.
  if (c.alpha == 0) {
    EXPECT_TRUE(fade->drawList().vertices.empty());
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, BlockingGroupTest,
                         ::testing::Values(GroupCase{0.0f, true, false}, GroupCase{0.0f, false, true},
                                           GroupCase{1.0f, false, true}, GroupCase{0.5f, true, false}));

TEST_F(UiTest, DraggingAButtonInAListScrollsInsteadOfClicking) {
  ui::Canvas* canvas = MakeCanvas();
  ui::Image* view = MakeImage("view", canvas, 100, 100, 300, 300);
  view->gameObject()->AddComponent<ui::RectMask>();
  auto* scroll = view->gameObject()->AddComponent<ui::ScrollRect>();
  ui::RectTransform* content = MakeRect("content", view, 0, 0, 300, 1000);
  scroll->content = content;
  scroll->horizontal = false;
  int clicks = 0;
  MakeButton("item", content, 0, 0, 300, 100, &clicks);
  MakeButton("far item", content, 0, 900, 300, 100, &clicks);
  events().InjectPointerDown(0, {200, 150});
  for (int y = 150; y >= 90; y -= 10) events().InjectPointerMove(0, {200, float(y)});
  events().InjectPointerUp(0, {200, 90});
  Frames(1);
  EXPECT_EQ(clicks, 0);
  EXPECT_FLOAT_EQ(content->anchoredPosition().y, -50);  // followed the finger from where the drag began
  // What the mask clips cannot be clicked: the far item lies below the view.
  Click({200, 420});
  EXPECT_EQ(clicks, 0);
}

TEST_F(UiTest, DestroyingTheButtonWhilePressedIsHarmless) {
  ui::Canvas* canvas = MakeCanvas();
  int clicks = 0;
  ui::Button* b = MakeButton("b", canvas, 0, 0, 100, 100, &clicks);
  events().InjectPointerDown(0, {50, 50});
  Frames(1);
  engine->Destroy(b->gameObject());
  Frames(1);
  events().InjectPointerUp(0, {50, 50});
  Frames(1);
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(events().pressedPointerCount(), 0);
}

TEST_F(UiTest, ButtonsMadeThisFrameCanBeHitAtOnce) {
  ui::Canvas* canvas = MakeCanvas();
  int clicks = 0;
  ui::RectTransform* row = MakeRect("row", canvas, 0, 0, 600, 100);
  MakeButton("b", row, 0, 0, 100, 100, &clicks)->GetComponent<ui::RectTransform>()->SetAnchoredPosition({450, 0});
  events().InjectPointerDown(0, {500, 50});
  events().InjectPointerUp(0, {500, 50});
  Frames(1);
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(events().IsPointerOverUI({500, 50}));
  EXPECT_FALSE(events().IsPointerOverUI({700, 50}));
}

}  // namespace
}  // namespace engine::testing
