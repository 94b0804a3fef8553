/*
 * Checks that a list laid out by a vertical group and a size fitter has its final sizes as soon as
 * it is activated, with no frame in between. The fixture builds the list inactive with three
 * items, 50 high and 10 apart, and hands the group and fitter to ForceLayoutInitialization. The
 * tests then activate it, or call Force() again after a change, and read the rectangles at once.
 */
#include "game/util/ForceLayoutInitialization.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"

namespace velorin {
namespace {

using engine::ui::RectTransform;

class ForceLayout : public ::testing::Test {
 protected:
  void SetUp() override {
    canvas = engine.CreateObject("Canvas")->AddComponent<engine::ui::Canvas>();
    // A list built inactive, as a scene file builds it, then shown.
    list = engine.CreateObject("list", canvas->transform());
    // Kept inactive until a test shows it, so the components are fully configured before
    // activation triggers the layout.
    list->SetActive(false);
    auto* rt = RectTransform::Of(list);
    rt->Place({0, 0}, {0, 0}, {0, 0}, {300, 10});
    group = list->AddComponent<engine::ui::VerticalLayoutGroup>();
    group->spacing = 10;
    // Otherwise the group could stretch the items, and the sums in the tests rely on their own
    // heights.
    group->childForceExpandHeight = false;
    fitter = list->AddComponent<engine::ui::ContentSizeFitter>();
    fitter->verticalFit = engine::ui::FitMode::PreferredSize;
    for (int i = 0; i < 3; ++i) {
      auto* item = RectTransform::Of(engine.CreateObject("item", list->transform()));
      item->Place({0, 0}, {0, 0}, {0, 0}, {300, 50});
      items.push_back(item);
    }
    force = list->AddComponent<ForceLayoutInitialization>();
    force->layoutGroup = group;
    force->contentSizeFitter = fitter;
  }
  engine::Engine engine;
  engine::ui::Canvas* canvas = nullptr;
  engine::GameObject* list = nullptr;
  engine::ui::VerticalLayoutGroup* group = nullptr;
  engine::ui::ContentSizeFitter* fitter = nullptr;
  ForceLayoutInitialization* force = nullptr;
  std::vector<RectTransform*> items;
};

TEST_F(ForceLayout, SizesAreRightAsSoonAsTheObjectIsCreated) {
  list->SetActive(true);  // created: laid out at once, before any frame
  EXPECT_FLOAT_EQ(RectTransform::Of(list)->size().y, 3 * 50 + 2 * 10);
  // The third item starts below two items and two gaps: 2 * (50 + 10) = 120.
  EXPECT_FLOAT_EQ(items[2]->anchoredPosition().y, 120);
}

// The group and the fitter are handled independently: first the fitter works without the group,
// then the group without the fitter.
TEST_F(ForceLayout, ADisabledGroupIsLeftAloneButTheFitterStillFits) {
  group->SetEnabled(false);
  list->SetActive(true);
  EXPECT_FLOAT_EQ(items[2]->anchoredPosition().y, 0);  // not arranged
  // The fitter asks the object's layout elements; with the group off there is none.
  EXPECT_FLOAT_EQ(RectTransform::Of(list)->size().y, 0);
  force->contentSizeFitter.reset();
  group->SetEnabled(true);
  // A changed height is what makes the second layout visible: the third item moves to 150, where
  // the original heights would give 120.
  items[0]->SetSizeDelta({items[0]->sizeDelta().x, 80});
  force->Force();
  EXPECT_FLOAT_EQ(items[2]->anchoredPosition().y, 80 + 10 + 50 + 10);
}

}  // namespace
}  // namespace velorin
