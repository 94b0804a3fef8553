/*
 * Checks the arithmetic that turns anchors, pivots, offsets and the canvas scale into screen
 * rectangles. Elements are set up in canvas units and read back in screen pixels, with y growing
 * downward. No test here runs a frame: rectangles and scale are read straight after the setters or
 * a change of screen size, so they have to be current at once. One test runs a table of cases at
 * two screen sizes, and the others build small trees by hand.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"

namespace engine::testing {
namespace {

using ui::RectTransform;

// The tolerance of 0.05 pixels leaves room for the table's values, which are rounded to three
// decimals.
void ExpectRect(const Rect2D& r, float x, float y, float w, float h, const std::string& what) {
  EXPECT_NEAR(r.x, x, 0.05f) << what;
  EXPECT_NEAR(r.y, y, 0.05f) << what;
  EXPECT_NEAR(r.width, w, 0.05f) << what;
  EXPECT_NEAR(r.height, h, 0.05f) << what;
}

// Anchors are fractions of the parent, the pivot a fraction of the element, and position and
// sizeDelta are canvas units. The size is the span between the anchors plus sizeDelta, so a
// negative sizeDelta makes an inset. The bottom right corner at scale 2/3: the anchor is at x
// 1280, the position moves it 13.333 left, and the pivot of 1 puts the whole width of 66.667 left
// of that, giving 1200.
struct Anchored {
  const char* name;
  Vec2 anchorMin, anchorMax, pivot, position, sizeDelta;
  Rect2D at1280x720;   // expected screen pixels
  Rect2D at2400x1080;  // a wide phone: the canvas blends width and height fit
};

// Reference 1920x1080, match 0.5. At 1280x720 the scale is 2/3; at 2400x1080
// it is sqrt(1.25) = 1.118034 (half way, in log space, between 1.25 and 1).
const Anchored kCases[] = {
    {"top left button",
     {0, 0},
     {0, 0},
     {0, 0},
     {20, 20},
     {200, 80},
     {13.333f, 13.333f, 133.333f, 53.333f},
     {22.361f, 22.361f, 223.607f, 89.443f}},
    {"bottom right corner",
     {1, 1},
     {1, 1},
     {1, 1},
     {-20, -20},
     {100, 100},
     {1200, 640, 66.667f, 66.667f},
     {2265.836f, 945.836f, 111.803f, 111.803f}},
    {"half width band in the middle",
     {0.25f, 0.5f},
     {0.75f, 0.5f},
     {0.5f, 0.5f},
     {0, 0},
     {0, 50},
     {320, 343.333f, 640, 33.333f},
     {600, 512.049f, 1200, 55.902f}},
    {"full screen with 10 unit insets",
     {0, 0},
     {1, 1},
     {0.5f, 0.5f},
     {0, 0},
     {-20, -20},
     {6.667f, 6.667f, 1266.667f, 706.667f},
     {11.180f, 11.180f, 2377.639f, 1057.639f}},
};

TEST_F(UiTest, AnchoredElementsKeepTheirPlaceAtTwoWindowSizes) {
  ui::Canvas* canvas = MakeCanvas();
  canvas->SetReferenceResolution({1920, 1080});
  canvas->SetMatchWidthOrHeight(0.5f);
  std::vector<RectTransform*> rects;
  for (const Anchored& c : kCases) {
    auto* rt = RectTransform::Of(engine->CreateObject(c.name, canvas->transform()));
    rt->SetAnchorMin(c.anchorMin);
    rt->SetAnchorMax(c.anchorMax);
    rt->SetPivot(c.pivot);
    rt->SetAnchoredPosition(c.position);
    rt->SetSizeDelta(c.sizeDelta);
    rects.push_back(rt);
  }
  for (int size = 0; size < 2; ++size) {
    // The elements are built once and only the screen changes, so a rectangle kept from the first
    // size would fail at the second.
    engine->screen().width = size == 0 ? 1280 : 2400;
    engine->screen().height = size == 0 ? 720 : 1080;
    for (std::size_t i = 0; i < rects.size(); ++i) {
      const Rect2D& want = size == 0 ? kCases[i].at1280x720 : kCases[i].at2400x1080;
      ExpectRect(rects[i]->ScreenRect(), want.x, want.y, want.width, want.height,
                 std::string(kCases[i].name) + (size == 0 ? " at 1280x720" : " at 2400x1080"));
    }
  }
}

TEST_F(UiTest, CanvasScaleFollowsTheChosenFit) {
  ui::Canvas* canvas = MakeCanvas();
  canvas->SetReferenceResolution({1920, 1080});
  engine->screen().width = 2400;
  engine->screen().height = 1080;
  // Width fit is 2400 / 1920 = 1.25 and height fit 1080 / 1080 = 1. A match of 0 takes the first,
  // 1 the second, and 0.5 their geometric mean.
  const std::pair<float, float> cases[] = {{0.0f, 1.25f}, {1.0f, 1.0f}, {0.5f, 1.118034f}};
  for (auto [match, scale] : cases) {
    canvas->SetMatchWidthOrHeight(match);
    EXPECT_NEAR(canvas->scaleFactor(), scale, 1e-4f) << "match " << match;
    // The canvas size is in units, so times the scale it must give back the screen: at match 0,
    // 1920 * 1.25 = 2400.
    EXPECT_NEAR(canvas->size().x * scale, 2400, 0.01f);
  }
  canvas->SetScaleMode(ui::ScaleMode::ConstantPixelSize);
  canvas->SetConstantScale(2);
  EXPECT_EQ(canvas->scaleFactor(), 2);
  // In this mode the reference resolution no longer counts: the screen is simply divided by 2.
  EXPECT_EQ(canvas->size(), Vec2(1200, 540));
}

TEST_F(UiTest, ScaleAndRotationTurnAnElementAroundItsPivot) {
  ui::Canvas* canvas = MakeCanvas();
  RectTransform* parent = MakeRect("parent", canvas, 100, 100, 200, 100);
  RectTransform* child = MakeRect("child", parent, 0, 0, 100, 50);
  parent->SetPivot({0.5f, 0.5f});
  // The position now names the centre: 100 + 200 / 2 and 100 + 100 / 2.
  parent->SetAnchoredPosition({200, 150});  // same place with a centred pivot
  ExpectRect(child->ScreenRect(), 100, 100, 100, 50, "unscaled");
  parent->transform()->SetLocalScale({2, 2, 1});
  // The centre stays at (200, 150) while the half sizes grow to 200 and 100, so the corner moves
  // to (0, 50).
  ExpectRect(parent->ScreenRect(), 0, 50, 400, 200, "parent doubled about its centre");
  ExpectRect(child->ScreenRect(), 0, 50, 200, 100, "child follows");
  parent->transform()->SetLocalScale({1, 1, 1});
  parent->transform()->SetLocalEulerAngles({0, 0, 90});
  ExpectRect(parent->ScreenRect(), 150, 50, 100, 200, "quarter turn");
  // Clockwise on screen: the parent's top left corner goes to the top right.
  Vec2 corner = parent->LocalToScreen().Apply({0, 0});
  EXPECT_NEAR(corner.x, 250, 0.01f);
  EXPECT_NEAR(corner.y, 50, 0.01f);
  // After the turn the child covers x 200 to 250 and y 50 to 150. The second point is still inside
  // the parent but outside the child.
  EXPECT_TRUE(child->ContainsScreenPoint({240, 60}));
  EXPECT_FALSE(child->ContainsScreenPoint({160, 60}));
}

TEST_F(UiTest, OffsetsAndEdgePlacementAgreeWithTheRectangle) {
  ui::Canvas* canvas = MakeCanvas();
  RectTransform* panel = MakeRect("panel", canvas, 0, 0, 400, 300);
  RectTransform* r = MakeRect("r", panel, 0, 0, 10, 10);
  // The insets are left, top, right, bottom: 400 - 10 - 30 = 360 wide and 300 - 20 - 40 = 240
  // high. offsetMax is measured from the far corner, so its values are negative.
  r->Stretch(10, 20, 30, 40);
  ExpectRect(r->ScreenRect(), 10, 20, 360, 240, "stretched with insets");
  EXPECT_EQ(r->offsetMin(), Vec2(10, 20));
  EXPECT_EQ(r->offsetMax(), Vec2(-30, -40));
  const std::tuple<ui::Edge, Rect2D> edges[] = {{ui::Edge::Left, {5, 20, 50, 240}},
                                                {ui::Edge::Right, {345, 20, 50, 240}},
                                                {ui::Edge::Top, {345, 5, 50, 50}},
                                                {ui::Edge::Bottom, {345, 245, 50, 50}}};
  // Each placement sets one axis; the other keeps the previous one.
  for (auto& [edge, want] : edges) {
    // The far edges count back from the panel's size: Right gives 400 - 5 - 50 = 345 and Bottom
    // 300 - 5 - 50 = 245. The expected values build on each other, so the order of the table
    // matters.
    r->SetInsetAndSizeFromParentEdge(edge, 5, 50);
    ExpectRect(r->ScreenRect(), want.x, want.y, want.width, want.height, "edge " + std::to_string(int(edge)));
  }
  // The value is the resulting width itself, not an amount added to the anchors' span.
  r->SetSizeWithCurrentAnchors(ui::Axis::Horizontal, 123);
  EXPECT_NEAR(r->size().x, 123, 1e-4f);
}

}  // namespace
}  // namespace engine::testing
