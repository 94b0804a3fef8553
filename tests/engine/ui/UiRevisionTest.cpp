// The hover, topmost hits, placements and focus candidates are kept while
// the interface's revision stands still. Each case changes something under a
// pointer that does not move, in a way a player's game does, and checks the
// kept answers against a fresh walk of the canvases.

#include <functional>
#include <memory>

#include "UiFixture.h"
#include "engine/input/Input.h"
#include "engine/motion/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/Text.h"

namespace engine::testing {
namespace {

// Lies inside the fixture's button, 50 units in from its left edge at x 100 and halfway between y
// 100 and y 200.
constexpr Vec2 kPointer{150, 150};

// Starts each test from one canvas holding one button that spans x 100 to 300 and y 100 to 200, so
// the pointer rests on it after a single frame.
class UiRevisionTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    canvas = MakeCanvas();
    button = MakeButton("Button", canvas, 100, 100, 200, 100);
    Frames(1);
  }

  // The hover as the frame sets it, and what a walk finds there now.
  std::string Hovered() {
    // The point passed is the same on each call, so a different answer can only come from noticing
    // that something under the pointer changed.
    events().SetHoverPoint(kPointer);
    GameObject* h = events().hovered();
    return h ? h->name() : "none";
  }
  std::string Walked() {
    // The hits come topmost first, so the front one is what the hover should name.
    std::vector<ui::RaycastResult> all = events().RaycastAll(kPointer);
    return all.empty() ? "none" : all.front().object->name();
  }

  // Neither pointer owns its object. A rebuilt fixture assigns both again, and the case that
  // destroys the button must not touch it afterwards.
  ui::Canvas* canvas = nullptr;
  ui::Button* button = nullptr;
};

// Each case names a change, the frames to run after it and the object expected under the pointer.
// Most run no frame at all, so the hover has to follow the change at once and not wait for the
// next update.
TEST_F(UiRevisionTest, TheHoverUnderAStillPointerFollowsEveryChangeBelowIt) {
  struct Case {
    const char* what;
    std::function<void()> change;
    int frames;  // let layouts and tweens run before looking
    const char* hovered;
  };
  const Case cases[] = {
      {"a tween shrinking the button away", [this] { tween::Scale(button->transform(), 0.1f, 0.25f); }, 30, "none"},
      {"a turn about its pivot",
       [this] {
         // Only the rotation changes here. The position and size stay as they were, so an answer
         // keyed on those two alone would be stale.
         button->transform()->SetLocalEulerAngles({0, 0, 90});
       },
       0, "none"},
      {"moved by its anchored position",
       [this] {
         // The button now starts at x 400, well to the right of the pointer at 150.
         ui::RectTransform::Of(button->gameObject())->SetAnchoredPosition({400, 100});
       },
       0, "none"},
      {"a panel shown over it",
       [this] {
         ui::Image* panel = MakeImage("Panel", canvas, 0, 0, 1280, 720);
         // The panel is hidden before the first frame and the hover is asked for while it is
         // hidden, so that showing it is the one change left to notice.
         panel->gameObject()->SetActive(false);
         Frames(1);
         EXPECT_EQ(Hovered(), "Button");
         panel->gameObject()->SetActive(true);
       },
       0, "Panel"},
      {"its image switched off", [this] { button->GetComponent<ui::Image>()->SetEnabled(false); }, 0, "none"},
      {"no longer a raycast target", [this] { button->GetComponent<ui::Image>()->SetRaycastTarget(false); }, 0, "none"},
      {"its object deactivated", [this] { button->gameObject()->SetActive(false); }, 0, "none"},
      {"a group letting pointers through",
       [this] { button->gameObject()->AddComponent<ui::CanvasGroup>()->SetBlocksRaycasts(false); }, 0, "none"},
      {"destroyed", [this] { GameObject::Destroy(button->gameObject()); }, 1, "none"},
      {"reparented to a canvas drawn above",
       [this] {
         ui::Canvas* top = MakeCanvas("Top", 5);
         ui::Image* cover = MakeImage("Cover", top, 100, 100, 200, 100);
         // Passing false keeps the local placement, so the cover lies over the same area under
         // either canvas and only the drawing order differs.
         cover->transform()->SetParent(canvas->transform(), false);
         cover->transform()->SetAsFirstSibling();  // under the button
         Frames(1);
         EXPECT_EQ(Hovered(), "Button");
         cover->transform()->SetParent(top->transform(), false);
       },
       0, "Cover"},
      {"another sibling brought in front",
       [this] {
         ui::Image* back = MakeImage("Back", canvas, 100, 100, 200, 100);
         // Back covers exactly the same area as the button, so sibling order alone decides which
         // of them is hit.
         back->transform()->SetAsFirstSibling();
         Frames(1);
         EXPECT_EQ(Hovered(), "Button");
         back->transform()->SetAsLastSibling();
       },
       0, "Back"},
      {"its canvas sorted under another",
       [this] {
         // At sort order -1 this canvas is drawn beneath the fixture's own, and its full-size
         // image gets no hit until the order rises to 1.
         ui::Canvas* other = MakeCanvas("Other", -1);
         MakeImage("Under", other, 0, 0, 1280, 720);
         Frames(1);
         EXPECT_EQ(Hovered(), "Button");
         other->SetSortOrder(1);
       },
       0, "Under"},
      {"the screen made smaller", [this] { engine->screen().width = 320; }, 0, "none"},
      {"a label growing in a row pushes it aside",
       [this] {
         // The row starts at x 100, which leaves the pointer 50 units from its start. Whatever
         // stands first in the row decides what lies there.
         ui::RectTransform* row = MakeRect("Row", canvas, 100, 100, 10, 100);
         auto* group = row->gameObject()->AddComponent<ui::HorizontalLayoutGroup>();
         group->childControlWidth = true;
         group->childForceExpandWidth = false;
         row->gameObject()->AddComponent<ui::ContentSizeFitter>()->horizontalFit = ui::FitMode::PreferredSize;
         auto* label = MakeRect("Label", row, 0, 0, 10, 100)->gameObject()->AddComponent<ui::Text>();
         // With no text the label takes no room that matters, so the button behind it still
         // reaches the pointer.
         label->SetText("");
         // The group controls its children's widths, so the button has to ask for its 200 units or
         // it would not keep them.
         button->gameObject()->AddComponent<ui::LayoutElement>()->preferredWidthValue = 200;
         button->transform()->SetParent(row->transform(), false);
         Frames(1);
         EXPECT_EQ(Hovered(), "Button");
         // The wider label moves the button only when the layout runs again, which is why this
         // case gets one frame.
         label->SetText("A label far wider than the pointer's distance from the row's start");
       },
       1, "none"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The framework has already set the fixture up once, so it is taken down first. The changes
    // capture this and read canvas and button when called, so they act on the rebuilt objects.
    TearDown();
    SetUp();
    ASSERT_EQ(Hovered(), "Button");
    ASSERT_EQ(Hovered(), "Button") << "asked again with nothing changed";
    c.change();
    if (c.frames) Frames(c.frames);
    // The walk is checked against the expected name as well, which tells a badly set up case from
    // a hover that failed to follow a good one.
    EXPECT_EQ(Walked(), c.hovered) << "the case itself is wrong";
    EXPECT_EQ(Hovered(), c.hovered);
  }
}

// One leaf is read again after each change to something above it. The first read gives 0 + 50 + 10
// = 60 and leaves a kept placement that the later changes must replace.
TEST_F(UiRevisionTest, APlacementFollowsAChangeAnywhereAboveIt) {
  ui::RectTransform* panel = MakeRect("Panel", canvas, 0, 0, 600, 400);
  ui::RectTransform* inner = MakeRect("Inner", panel, 50, 50, 100, 100);
  ui::RectTransform* leaf = MakeRect("Leaf", inner, 10, 10, 20, 20);
  EXPECT_EQ(leaf->ScreenRect().x, 60);
  // Now 200 + 50 + 10 = 260, though neither the leaf nor its parent was touched.
  panel->SetAnchoredPosition({200, 0});
  EXPECT_EQ(leaf->ScreenRect().x, 260) << "the grandparent moved";
  // The leaf's 20 units double to 40 on the screen.
  inner->transform()->SetLocalScale({2, 2, 1});
  EXPECT_EQ(leaf->ScreenRect().width, 40) << "the parent scaled";
  // Both factors now apply to the width: 20 x 2 for the parent and x 2 for the canvas give 80.
  canvas->SetReferenceResolution({640, 360});  // two screen pixels a unit
  EXPECT_EQ(leaf->ScreenRect().width, 80) << "the canvas scale changed";
  // The leaf leaves the scaled parent and its offset of 50, keeping its own local 10 under the
  // panel at 200. The canvas factor of two still applies.
  leaf->transform()->SetParent(panel->transform(), false);
  EXPECT_EQ(leaf->ScreenRect().x, 2 * (200 + 10)) << "reparented";
}

TEST_F(UiRevisionTest, FocusCandidatesFollowCoversAndControlsSwitchedOff) {
  auto* input = engine->AddSystem(std::make_unique<Input>(*engine));
  (void)input;
  ui::Button* other = MakeButton("Other", canvas, 400, 100, 200, 100);
  Frames(1);
  // Asks for the candidates afresh on each call and joins their names in the order given, each
  // followed by a space.
  auto names = [&] {
    std::string out;
    for (ui::Selectable* s : ui->focus().Candidates()) out += s->gameObject()->name() + " ";
    return out;
  };
  EXPECT_EQ(names(), "Button Other ");
  other->interactable = false;  // a plain field: no revision of its own
  EXPECT_EQ(names(), "Button ");
  other->interactable = true;
  EXPECT_EQ(names(), "Button Other ");
  // Also set directly on the object, and it takes both buttons out at once without touching
  // either.
  canvas->navigable = false;
  EXPECT_EQ(names(), "");
  canvas->navigable = true;
  // The shade spans x 350 to 1250, which covers Other at 400 to 600 and leaves Button, ending at
  // 300, in the open.
  MakeImage("Shade", canvas, 350, 0, 900, 720);  // a window's shade over the second one
  EXPECT_EQ(names(), "Button ");
  // Other now spans x 0 to 200, left of where the shade begins.
  ui::RectTransform::Of(other->gameObject())->SetAnchoredPosition({0, 300});  // out from under it
  EXPECT_EQ(names(), "Button Other ");
}

}  // namespace
}  // namespace engine::testing
