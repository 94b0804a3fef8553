#pragma once
// An engine with a 1280x720 screen and helpers to build UI trees in tests.

#include <gtest/gtest.h>

#include "../core/EngineFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

namespace engine::testing {

class UiTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine->screen().width = 1280;
    engine->screen().height = 720;
    ui = &ui::UISystem::Get(*engine);
  }

  ui::EventSystem& events() { return ui->events(); }

  // A canvas whose units are the screen's pixels (reference = screen).
  ui::Canvas* MakeCanvas(const std::string& name = "Canvas", int sortOrder = 0) {
    GameObject* o = engine->CreateObject(name);
    auto* c = o->AddComponent<ui::Canvas>();
    c->SetReferenceResolution({1280, 720});
    c->SetSortOrder(sortOrder);
    return c;
  }

  // An element with its top left at (x, y) of its parent, w x h units.
  ui::RectTransform* MakeRect(const std::string& name, Component* parent, float x, float y, float w, float h) {
    GameObject* o = engine->CreateObject(name, parent->transform());
    auto* rt = ui::RectTransform::Of(o);
    rt->Place({0, 0}, {0, 0}, {x, y}, {w, h});
    return rt;
  }

  ui::Image* MakeImage(const std::string& name, Component* parent, float x, float y, float w, float h,
                       Color color = Color::White()) {
    auto* image = MakeRect(name, parent, x, y, w, h)->gameObject()->AddComponent<ui::Image>();
    image->color = color;
    return image;
  }

  // A button with a counter of its clicks.
  ui::Button* MakeButton(const std::string& name, Component* parent, float x, float y, float w, float h,
                         int* clicks = nullptr) {
    ui::Image* image = MakeImage(name, parent, x, y, w, h);
    auto* b = image->gameObject()->AddComponent<ui::Button>();
    if (clicks) b->onClick.AddListener([clicks] { ++*clicks; });
    return b;
  }

  void Click(Vec2 p, int pointer = 0) {
    events().InjectPointerDown(pointer, p);
    events().InjectPointerUp(pointer, p);
    Frames(1);
  }

  ui::UISystem* ui = nullptr;
};

}  // namespace engine::testing
