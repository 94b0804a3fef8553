/*
 * Checks how layout groups place and size their children, and how a fitter sizes the group itself.
 * Each test builds a parent on a fresh canvas, adds a group with its settings and children, and
 * runs a frame before reading any rectangle. A later change of size needs another frame in the
 * same way. The expected numbers follow from padding, spacing and the children's minimum,
 * preferred and flexible sizes.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/Text.h"

namespace engine::testing {
namespace {

using ui::RectTransform;

TEST_F(UiTest, HorizontalGroupPlacesChildrenWithPaddingSpacingAndAlignment) {
  ui::Canvas* canvas = MakeCanvas();
  RectTransform* row = MakeRect("row", canvas, 100, 100, 600, 100);
  auto* group = row->gameObject()->AddComponent<ui::HorizontalLayoutGroup>();
  // The first two values are horizontal and the last two vertical: the 600 by 100 row keeps 580 by
  // 90 for its children.
  group->padding = {10, 10, 5, 5};
  group->spacing = 20;
  group->childForceExpandWidth = false;
  group->childForceExpandHeight = false;
  group->childAlignment = ui::TextAnchor::MiddleCenter;
  std::vector<RectTransform*> kids;
  for (int i = 0; i < 3; ++i) kids.push_back(MakeRect(Str("k", i), row, 0, 0, 100, 50));
  kids[1]->gameObject()->SetActive(false);  // inactive children take no room
  Frames(1);
  // Two children of 100 with 20 between: 220 wide, centred in 580.
  EXPECT_FLOAT_EQ(kids[0]->ScreenRect().x, 100 + 10 + (580 - 220) / 2.0f);
  // The first child starts at 290 and this one at 410: one width of 100 and one gap of 20. The
  // hidden child between them adds neither a width nor a second gap.
  EXPECT_FLOAT_EQ(kids[2]->ScreenRect().x, kids[0]->ScreenRect().x + 120);
  EXPECT_FLOAT_EQ(kids[0]->ScreenRect().y, 100 + 5 + (90 - 50) / 2.0f);
  EXPECT_FLOAT_EQ(group->preferredWidth(), 10 + 100 + 20 + 100 + 10);
}

TEST_F(UiTest, ControlledChildrenShareSpareRoomByFlexibilityAndShrinkToTheirMinimum) {
  ui::Canvas* canvas = MakeCanvas();
  RectTransform* row = MakeRect("row", canvas, 0, 0, 500, 80);
  auto* group = row->gameObject()->AddComponent<ui::HorizontalLayoutGroup>();
  group->childControlWidth = true;
  group->childControlHeight = true;
  group->childForceExpandWidth = false;
  // Each child starts at 1 by 1, so any other size read later was set by the group.
  auto element = [&](const char* name, float min, float preferred, float flexible) {
    auto* e = MakeRect(name, row, 0, 0, 1, 1)->gameObject()->AddComponent<ui::LayoutElement>();
    e->minWidthValue = min;
    e->preferredWidthValue = preferred;
    e->flexibleWidthValue = flexible;
    return e->GetComponent<RectTransform>();
  };
  RectTransform* fixed = element("fixed", 50, 100, 0);
  RectTransform* stretchy = element("stretchy", 50, 100, 1);
  RectTransform* twice = element("twice", 50, 100, 2);
  Frames(1);
  // 200 spare: shared 0 : 1 : 2.
  EXPECT_NEAR(fixed->size().x, 100, 1e-3f);
  // The three preferred widths take 300 of the 500. The shares of the rest are 0, 66.7 and 133.3,
  // which fills the row exactly.
  EXPECT_NEAR(stretchy->size().x, 100 + 200 / 3.0f, 1e-3f);
  EXPECT_NEAR(twice->size().x, 100 + 400 / 3.0f, 1e-3f);
  EXPECT_NEAR(fixed->size().y, 80, 1e-3f);  // controlled height fills the row (force expand)
  // Too little room: between minimum and preferred, alike for everyone.
  row->SetSizeDelta({225, row->sizeDelta().y});
  Frames(1);
  // The minimums add up to 150 and the preferred widths to 300. A width of 225 is half way, so
  // each child gets 50 + 0.5 * 50 = 75, and flexibility plays no part.
  EXPECT_NEAR(fixed->size().x, 75, 1e-3f);
  EXPECT_NEAR(twice->size().x, 75, 1e-3f);
  // Third in the row, after two children of 75 with no spacing set.
  EXPECT_NEAR(twice->ScreenRect().x, 150, 1e-3f);
}

TEST_F(UiTest, VerticalGroupWithAFitterGrowsWithItsWrappedLabels) {
  ui::Canvas* canvas = MakeCanvas();
  // The starting height of 10 is too small for even one label, so the final height has to come
  // from the fitter.
  RectTransform* list = MakeRect("list", canvas, 0, 0, 300, 10);
  auto* group = list->gameObject()->AddComponent<ui::VerticalLayoutGroup>();
  group->childControlHeight = true;
  // The labels' heights depend on this: they are made 10 wide and need the full 300 before their
  // text wraps as expected.
  group->childControlWidth = true;
  group->childForceExpandHeight = false;
  group->spacing = 10;
  auto* fitter = list->gameObject()->AddComponent<ui::ContentSizeFitter>();
  fitter->verticalFit = ui::FitMode::PreferredSize;
  std::vector<ui::Text*> labels;
  for (const char* text : {"Short", "A much longer line of text that has to wrap over several lines in 300 units"}) {
    auto* label = MakeRect(text, list, 0, 0, 10, 10)->gameObject()->AddComponent<ui::Text>();
    label->text = text;
    label->fontSize = 24;
    labels.push_back(label);
  }
  Frames(1);
  float h0 = labels[0]->rectTransform()->size().y, h1 = labels[1]->rectTransform()->size().y;
  EXPECT_GT(h0, 20);
  EXPECT_GT(h1, 2.5f * h0);  // three or more lines
  // The fitter takes the group's preferred height, which is both labels plus the single gap of 10.
  EXPECT_NEAR(list->size().y, h0 + 10 + h1, 1e-3f);
  EXPECT_NEAR(labels[1]->rectTransform()->ScreenRect().y, h0 + 10, 1e-3f);
  EXPECT_NEAR(labels[1]->rectTransform()->size().x, 300, 1e-3f);
}

TEST_F(UiTest, IgnoredElementsStayWhereTheyAre) {
  ui::Canvas* canvas = MakeCanvas();
  RectTransform* column = MakeRect("column", canvas, 0, 0, 200, 400);
  column->gameObject()->AddComponent<ui::VerticalLayoutGroup>()->childForceExpandHeight = false;
  RectTransform* badge = MakeRect("badge", column, 150, 5, 40, 40);
  // The badge is the column's first child, so if it were counted, the next child would start below
  // its 40 units and not at y 0.
  badge->gameObject()->AddComponent<ui::LayoutElement>()->ignoreLayout = true;
  RectTransform* first = MakeRect("first", column, 0, 0, 200, 60);
  Frames(1);
  EXPECT_EQ(badge->ScreenRect().x, 150);
  EXPECT_EQ(first->ScreenRect().y, 0);
}

}  // namespace
}  // namespace engine::testing
