/*
 * Loads a menu from types/UI.json through the registered text and UI types and checks that the
 * authored values, sprites and object references reach the live components. The fixture loads the
 * menu anew for each test, after the types, the screen size, the UI system and the language are in
 * place. Some tests read the fields straight after loading; others step the engine first to see
 * layout, pointer input, toggle ticks or the drawn picture.
 */
#include "engine/core/PngFile.h"
#include "engine/ui/UITypes.h"

#include <gtest/gtest.h>

#include "../ModuleTypesFixture.h"
#include "SoftwareRasterizer.h"
#include "engine/text/Localization.h"
#include "engine/text/TextTypes.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/ImageFile.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LocalizedText.h"
#include "engine/ui/Outline.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/VideoPlayer.h"

namespace engine::testing {
namespace {

// A small menu authored in a scene file: a canvas with a panel laid out in
// a column (title, button, toggle row, slider, scroll list, video picture).
class UITypes : public ModuleTypesTest {
 protected:
  void SetUp() override {
    // The types are registered before LoadData, which builds the components from the file. The
    // asset root and the language are also set first, because tests expect loaded sprites and the
    // English label "Play".
    SetUpTypes([](TypeRegistry& t) {
      RegisterTextTypes(t);
      ui::RegisterUITypes(t);
    });
    // The same size as the canvas's reference resolution, so one canvas unit is one pixel and
    // authored numbers can be compared with screen rects directly.
    engine->screen().width = 1280;
    engine->screen().height = 720;
    ASSERT_TRUE(ui::UISystem::Install(*engine, VELORIN_TEST_ASSETS));
    Localization::Get(*engine).SetCurrentLanguage("English");
    roots = LoadData("types/UI.json");
    // A fatal failure in SetUp keeps the test body from running, so roots[0] and menu are not used
    // after a failed load.
    ASSERT_EQ(roots.size(), 1u);
    menu = roots[0];
    panel = Child(menu, "Panel");
  }
  // Finds a component by an object path below Panel, such as "Modes/Normal/Check". A missing
  // object or component is recorded as a failure and null is returned; ADD_FAILURE does this
  // because ASSERT macros work only in functions returning void.
  template <class C>
  C* Get(const std::string& path) {
    GameObject* o = Child(panel, path);
    C* c = o ? o->GetComponent<C>() : nullptr;
    if (!c) ADD_FAILURE() << path << " has no such component";
    return c;
  }

  // Filled by SetUp; this class does not delete the objects.
  std::vector<GameObject*> roots;
  GameObject* menu = nullptr;
  GameObject* panel = nullptr;
};

TEST_F(UITypes, TheRegistrationsHaveNoProblems) {
  std::vector<std::string> faults = types.Problems();
  // The streamed message is evaluated only on failure, so front() is not called on an empty list.
  EXPECT_TRUE(faults.empty()) << faults.front();
}

TEST_F(UITypes, CanvasRectsGroupsAndLayoutGetTheirFields) {
  auto* canvas = menu->GetComponent<ui::Canvas>();
  ASSERT_NE(canvas, nullptr);
  EXPECT_EQ(canvas->sortOrder(), 5);
  EXPECT_EQ(canvas->scaleMode(), ui::ScaleMode::ScaleWithScreenSize);
  EXPECT_EQ(canvas->referenceResolution(), Vec2(1280, 720));
  EXPECT_EQ(canvas->matchWidthOrHeight(), 0.0f);
  // Loaded but without effect in this scale mode: the Play button below still lands at x = 40, not
  // 80.
  EXPECT_EQ(canvas->constantScale(), 2.0f);
  EXPECT_EQ(menu->GetComponent<ui::CanvasGroup>()->alpha, 0.9f);

  auto* rect = panel->GetComponent<ui::RectTransform>();
  EXPECT_EQ(rect->anchorMax(), Vec2(1, 1));
  EXPECT_EQ(rect->pivot(), Vec2(0, 0));
  EXPECT_EQ(rect->sizeDelta(), Vec2(0, 0));
  auto* column = panel->GetComponent<ui::VerticalLayoutGroup>();
  ASSERT_NE(column, nullptr);
  EXPECT_EQ(column->padding.left, 40.0f);
  EXPECT_EQ(column->padding.top, 30.0f);
  EXPECT_EQ(column->padding.bottom, 10.0f);
  EXPECT_EQ(column->childAlignment, ui::TextAnchor::UpperCenter);
  EXPECT_EQ(column->spacing, 12.0f);
  EXPECT_TRUE(column->childControlWidth);
  EXPECT_FALSE(column->childForceExpandHeight);

  auto* row = Get<ui::HorizontalLayoutGroup>("Modes");
  EXPECT_EQ(row->spacing, 20.0f);
  EXPECT_FALSE(row->childForceExpandWidth);
  auto* fitter = Get<ui::ContentSizeFitter>("Modes");
  EXPECT_EQ(fitter->horizontalFit, ui::FitMode::PreferredSize);
  EXPECT_EQ(fitter->verticalFit, ui::FitMode::MinSize);
  auto* element = Get<ui::LayoutElement>("Title");
  EXPECT_EQ(element->minWidthValue, 10.0f);
  EXPECT_EQ(element->preferredHeightValue, 70.0f);
  EXPECT_EQ(element->flexibleWidthValue, 1.0f);
  EXPECT_EQ(element->flexibleHeightValue, 0.0f);
  EXPECT_EQ(element->priority, 2);

  auto* list = Get<ui::ScrollRect>("List");
  EXPECT_EQ(list->content.get(), Child(panel, "List/Content")->GetComponent<ui::RectTransform>());
  // The viewport is the rect of the list object itself, while the content is a child of it.
  EXPECT_EQ(list->viewport.get(), Child(panel, "List")->GetComponent<ui::RectTransform>());
  EXPECT_FALSE(list->horizontal);
  EXPECT_EQ(list->movementType, ui::MovementType::Clamped);
  EXPECT_EQ(list->elasticity, 0.2f);
  EXPECT_FALSE(list->inertia);
  EXPECT_EQ(list->decelerationRate, 0.5f);
  EXPECT_EQ(list->scrollSensitivity, 30.0f);
  EXPECT_NE(Child(panel, "List")->GetComponent<ui::RectMask>(), nullptr);

  // The column placed its children from the authored padding and spacing.
  engine->Step(1 / 60.0f);
  // The panel fills the 1280x720 screen, so x is the left padding of 40, and y is the top padding
  // of 30, plus the title's preferred height of 70, plus the spacing of 12, which makes 112. The
  // width is the screen less 80 of side padding, 1200, because the column controls its children's
  // width.
  Rect2D play = Child(panel, "Play")->GetComponent<ui::RectTransform>()->ScreenRect();
  EXPECT_NEAR(play.x, 40, 0.5f);
  EXPECT_NEAR(play.y, 30 + 70 + 12, 0.5f);
  EXPECT_NEAR(play.width, 1280 - 80, 0.5f);
  EXPECT_NEAR(play.height, 90, 0.5f);
}

TEST_F(UITypes, GraphicsGetTheirFieldsAndImagesTheirSprites) {
  auto* back = panel->GetComponent<ui::Image>();
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->color, Color::FromBytes(0x24, 0x2a, 0x3e));
  EXPECT_EQ(back->type, ui::ImageType::Sliced);
  EXPECT_EQ(back->pixelsPerUnit, 0.5f);
  ASSERT_NE(back->sprite, nullptr) << "the authored path is loaded";
  EXPECT_EQ(back->sprite->name, "ui/panel_rounded.png");
  EXPECT_EQ(back->sprite->borderLeft, 20.0f) << "with the borders of sprites.json";

  auto* title = Get<ui::Text>("Title");
  EXPECT_EQ(title->fontSize, 54.0f);
  EXPECT_EQ(title->fontStyle, FontStyle::Bold);
  EXPECT_EQ(title->alignment, ui::TextAnchor::MiddleCenter);
  EXPECT_FALSE(title->wrap);
  EXPECT_TRUE(title->truncate);
  EXPECT_EQ(title->lineSpacing, 1.2f);
  EXPECT_TRUE(title->bestFit);
  EXPECT_EQ(title->minFontSize, 12.0f);
  auto* localized = Get<ui::LocalizedText>("Title");
  EXPECT_EQ(localized->term.key, "menu_play");
  EXPECT_EQ(localized->replacement, "x");
  // The reference leads to the Text on the same object, which is how the translation checked next
  // reaches the label.
  EXPECT_EQ(localized->target.get(), title);
  EXPECT_EQ(title->text, "Play") << "the label shows the term's translation";

  auto* shadow = Get<ui::Shadow>("Title");
  EXPECT_EQ(shadow->effectColor, Color(0, 0, 0, 1));
  EXPECT_EQ(shadow->effectDistance, Vec2(3, 3));
  EXPECT_FALSE(shadow->useGraphicAlpha);
  auto* outline = Get<ui::Outline>("Play");
  EXPECT_EQ(outline->effectDistance, Vec2(2, 2));

  auto* picture = Get<ui::RawImage>("Logo");
  EXPECT_EQ(picture->uvRect.height, 0.5f);
  EXPECT_FALSE(picture->raycastTarget());
  auto* video = Get<ui::VideoPlayer>("Logo");
  EXPECT_EQ(video->url, "ui/logo.ogv");
  EXPECT_FALSE(video->playOnAwake);
  EXPECT_TRUE(video->isLooping);
  EXPECT_EQ(video->playbackSpeed, 2.0f);
  EXPECT_EQ(video->targetImage.get(), picture);
}

TEST_F(UITypes, AnAuthoredButtonClicksAndSwapsToItsPressedSprite) {
  auto* button = Get<ui::Button>("Play");
  auto* face = Get<ui::Image>("Play");
  EXPECT_EQ(button->transition, ui::Transition::SpriteSwap);
  EXPECT_EQ(button->targetGraphic.get(), face);
  EXPECT_EQ(button->colors.pressedColor, Color::FromBytes(0xc0, 0xc0, 0xc0));
  EXPECT_EQ(button->colors.disabledColor, Color::FromBytes(0x80, 0x80, 0x80, 0x80));
  EXPECT_EQ(button->colors.colorMultiplier, 1.5f);
  ASSERT_NE(button->spriteState.pressedSprite, nullptr);
  EXPECT_EQ(button->spriteState.pressedSprite->name, "ui/panel_outline.png");
  ASSERT_NE(button->spriteState.disabledSprite, nullptr);

  int clicks = 0;
  button->onClick.AddListener([&clicks] { ++clicks; });
  // Layout has to run before the rect is read, or the pointer could miss the button. With the
  // column's numbers the rect is 40, 112, 1200 x 90 and its centre is (640, 157).
  engine->Step(1 / 60.0f);
  Rect2D r = button->GetComponent<ui::RectTransform>()->ScreenRect();
  Vec2 centre{r.x + r.width / 2, r.y + r.height / 2};
  auto& events = ui::UISystem::Get(*engine).events();
  // Press and release get a step each, so the pressed sprite can be seen in between. Both use
  // pointer 0 and the same point, so together they make one click.
  events.InjectPointerDown(0, centre);
  engine->Step(1 / 60.0f);
  EXPECT_EQ(face->sprite, button->spriteState.pressedSprite);
  events.InjectPointerUp(0, centre);
  engine->Step(1 / 60.0f);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(face->sprite->name, "ui/button_rounded.png");
}

TEST_F(UITypes, AuthoredTogglesJoinTheirGroupAndShowTheirState) {
  auto* group = Get<ui::ToggleGroup>("Modes");
  EXPECT_TRUE(group->allowSwitchOff);
  auto* normal = Get<ui::Toggle>("Modes/Normal");
  auto* hard = Get<ui::Toggle>("Modes/Hard");
  EXPECT_EQ(normal->group(), group);
  // Both toggles must have joined the group by the time loading ends, as no step has run yet.
  ASSERT_EQ(group->toggles().size(), 2u);
  EXPECT_FALSE(normal->isOn());
  EXPECT_TRUE(hard->isOn());
  EXPECT_EQ(group->ActiveToggle(), hard);
  EXPECT_EQ(normal->graphic.get(), Get<ui::Image>("Modes/Normal/Check"));
  // The on and off states are right straight after loading; the ticks are looked at only after a
  // step.
  engine->Step(1 / 60.0f);
  EXPECT_FALSE(Get<ui::Image>("Modes/Normal/Check")->enabled()) << "its tick hides while off";
  EXPECT_TRUE(Get<ui::Image>("Modes/Hard/Check")->enabled());

  normal->SetIsOn(true);
  // No step runs in between, so the group has to settle within the SetIsOn call itself.
  EXPECT_FALSE(hard->isOn()) << "the group turns the other off";
}

TEST_F(UITypes, AnAuthoredSliderKeepsItsValueInRange) {
  auto* slider = Get<ui::Slider>("Volume");
  EXPECT_EQ(slider->fillRect.get(), Child(panel, "Volume/Fill")->GetComponent<ui::RectTransform>());
  EXPECT_EQ(slider->handleRect.get(), Child(panel, "Volume/Handle")->GetComponent<ui::RectTransform>());
  EXPECT_EQ(slider->maxValue, 10.0f);
  EXPECT_TRUE(slider->wholeNumbers);
  // The authored 14 is limited to the maximum of 10 during loading, before any step.
  EXPECT_EQ(slider->value(), 10.0f) << "14 is past the maximum";
}

TEST_F(UITypes, TheLoadedMenuSavesAndLoadsBackUnchanged) {
  // Nothing has stepped or changed the menu since SetUp, so the comparison covers just what
  // loading produced.
  ExpectRoundTrip();
}

TEST_F(UITypes, ALoadedMenuDrawsWithoutWarnings) {
  // The engine takes ownership of the screen; the raw pointer serves to read its picture after the
  // run.
  auto* screen = engine->AddSystem(std::make_unique<CpuScreen>(*engine));
  engine->Run(2, 1 / 60.0f);
  // The menu has a single root canvas, which submits one list. CpuScreen overwrites this count at
  // every Render, so it tells of the last frame.
  EXPECT_EQ(screen->lastSubmitted, 1);
  std::string error, path = ::testing::TempDir() + "velorin_ui_types.png";
  // The picture is written before the problems are checked, so it is there to look at even when
  // that check fails.
  ASSERT_TRUE(engine::WritePng(path, screen->image, &error)) << error;
  std::cout << "screenshot: " << path << "\n";
  EXPECT_TRUE(problems.empty()) << problems.front();
}

}  // namespace
}  // namespace engine::testing
