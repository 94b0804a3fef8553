#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/ui/ScrollRect.h"

namespace engine::testing {
namespace {

class ScrollTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    ui::Canvas* canvas = MakeCanvas();
    view = MakeImage("view", canvas, 100, 100, 400, 300);
    scroll = view->gameObject()->AddComponent<ui::ScrollRect>();
    content = MakeRect("content", view, 0, 0, 400, 1300);
    scroll->content = content;
    scroll->horizontal = false;
  }
  // A finger flick: down, moves of `step` px per frame, up.
  void Flick(float step, int frames) {
    Vec2 p(300, 250);
    events().InjectPointerDown(0, p);
    Frames(1);
    for (int i = 0; i < frames; ++i) {
      p.y += step;
      events().InjectPointerMove(0, p);
      Frames(1);
    }
    events().InjectPointerUp(0, p);
    Frames(1);
  }
  ui::Image* view = nullptr;
  ui::ScrollRect* scroll = nullptr;
  ui::RectTransform* content = nullptr;
};

TEST_F(ScrollTest, AFlickGlidesOnAndSlowsDown) {
  Flick(-15, 8);
  float released = content->anchoredPosition().y;
  EXPECT_LT(released, -90);
  EXPECT_LT(scroll->velocity.y, -300);  // about 15 px a frame
  Frames(30);
  float later = content->anchoredPosition().y;
  EXPECT_LT(later, released - 100);  // it kept going
  float speed = scroll->velocity.y;
  Frames(30);
  EXPECT_GT(scroll->velocity.y, speed);  // and slows (velocity is negative)
  engine->RunFor(10);
  EXPECT_EQ(scroll->velocity.y, 0);
  EXPECT_GE(content->anchoredPosition().y, -1000.01f);  // stops inside: 1300 - 300
}

TEST_F(ScrollTest, PulledPastTheStartItResistsAndSpringsBack) {
  Flick(+20, 10);  // 200 px down while at the top: past the start
  float pulled = content->anchoredPosition().y;
  EXPECT_GT(pulled, 0);
  EXPECT_LT(pulled, 190);  // rubber band: less than the finger moved
  engine->RunFor(1);
  EXPECT_NEAR(content->anchoredPosition().y, 0, 0.5f);
  EXPECT_EQ(scroll->velocity.y, 0);
}

TEST_F(ScrollTest, ClampedNeverLeavesTheContentAndWorksWhilePaused) {
  scroll->movementType = ui::MovementType::Clamped;
  scroll->inertia = false;
  engine->clock().timeScale = 0;  // the hints window pauses the game
  Flick(-40, 10);                 // the drag begins at the first move: 9 moves follow
  Frames(60);
  EXPECT_NEAR(content->anchoredPosition().y, -360, 0.01f);
  scroll->inertia = true;
  events().InjectPointerDown(0, {300, 250});
  Frames(1);
  float y = 250;
  for (int i = 0; i < 30; ++i) {
    events().InjectPointerMove(0, {300, y -= 60});
    Frames(1);
    EXPECT_GE(content->anchoredPosition().y, -1000.001f);
  }
  events().InjectPointerUp(0, {300, y});
  for (int i = 0; i < 60; ++i) {
    Frames(1);
    EXPECT_GE(content->anchoredPosition().y, -1000.001f);
  }
  EXPECT_NEAR(content->anchoredPosition().y, -1000, 0.01f);
  EXPECT_EQ(scroll->velocity.y, 0);  // stopped at the end, not pushing against it
  EXPECT_NEAR(scroll->normalizedPosition().y, 1, 1e-5f);
}

TEST_F(ScrollTest, NormalizedPositionRunsFromStartToEnd) {
  scroll->SetNormalizedPosition({0, 0.5f});
  EXPECT_NEAR(content->anchoredPosition().y, -500, 1e-3f);
  EXPECT_NEAR(scroll->normalizedPosition().y, 0.5f, 1e-5f);
  std::vector<float> heard;
  scroll->onValueChanged.AddListener([&](Vec2 v) { heard.push_back(v.y); });
  Frames(1);
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_NEAR(heard[0], 0.5f, 1e-5f);
  Frames(1);
  EXPECT_EQ(heard.size(), 1u);  // nothing moved
  // A mouse wheel step up brings the start nearer.
  events().InjectScroll({300, 250}, {0, 1});
  Frames(1);
  EXPECT_NEAR(content->anchoredPosition().y, -500 + scroll->scrollSensitivity, 1e-3f);
}

TEST_F(ScrollTest, ContentSmallerThanTheViewSitsAtTheStart) {
  content->SetSizeDelta({content->sizeDelta().x, 100});
  content->SetAnchoredPosition({content->anchoredPosition().x, 50});
  Frames(60);
  EXPECT_NEAR(content->anchoredPosition().y, 0, 0.5f);
  EXPECT_EQ(scroll->normalizedPosition(), Vec2(0));
}

TEST(SmoothDamp, ReachesTheTargetWithoutOvershoot) {
  float v = 0, x = 0;
  float previous = 0;
  for (int i = 0; i < 120; ++i) {
    x = ui::SmoothDamp(x, 100, v, 0.1f, 1.0f / 60);
    EXPECT_LE(x, 100.0f);
    EXPECT_GE(x, previous);
    previous = x;
  }
  EXPECT_NEAR(x, 100, 0.01f);
}

}  // namespace
}  // namespace engine::testing
