// The cost of the interface per frame: layout, draw lists and text.
//   build/release/bench/ui_canvas_bench

#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"
#include "engine/text/FontLibrary.h"
#include "engine/text/TextLayout.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"

namespace {

using namespace engine;

// Places the new element by position and size alone; both leading pairs given to Place stay zero
// for everything built here.
ui::RectTransform* Rect(Engine& e, Transform* parent, float x, float y, float w, float h) {
  auto* rt = ui::RectTransform::Of(e.CreateObject("element", parent));
  rt->Place({0, 0}, {0, 0}, {x, y}, {w, h});
  return rt;
}

// A HUD's worth of buttons and labels plus a hints-window list of 40 rows.
void BuildInterface(Engine& e) {
  // The sizes below are laid out for this screen: the last button ends at 1850 by 1020 and the
  // list at x 1880.
  e.screen().width = 1920;
  e.screen().height = 1080;
  auto* canvas = e.CreateObject("HUD")->AddComponent<ui::Canvas>();
  // Latin, Cyrillic and Chinese captions are mixed so that labels need glyphs of several scripts.
  const char* captions[] = {"Interact", "Взять", "拿起", "Hide", "Pause", "Crouch", "Drop", "Skip"};
  for (int i = 0; i < 24; ++i) {
    // Eight buttons to a row. For i = 23 the column is 7 and the row 2, which gives x = 40 + 7 *
    // 230 = 1650 and y = 600 + 2 * 150 = 900.
    auto* rt = Rect(e, canvas->transform(), 40.0f + float(i % 8) * 230, 600.0f + float(i / 8) * 150, 200, 120);
    rt->gameObject()->AddComponent<ui::Image>()->color = Color(0.9f, 0.7f, 0.3f, 0.9f);
    rt->gameObject()->AddComponent<ui::Button>();
    auto* label = Rect(e, rt->transform(), 0, 0, 200, 120)->gameObject()->AddComponent<ui::Text>();
    label->text = captions[i % 8];
    label->alignment = ui::TextAnchor::MiddleCenter;
  }
  auto* view = Rect(e, canvas->transform(), 1200, 40, 680, 500);
  view->gameObject()->AddComponent<ui::RectMask>();
  view->gameObject()->AddComponent<ui::Image>()->color = Color(0, 0, 0, 0.5f);
  auto* scroll = view->gameObject()->AddComponent<ui::ScrollRect>();
  // Each row takes 84 plus 6 of spacing, so 40 rows need about 40 * 90 = 3600. The view is 500
  // high, which leaves most rows outside the mask.
  auto* content = Rect(e, view->transform(), 0, 0, 680, 40 * 90);
  auto* column = content->gameObject()->AddComponent<ui::VerticalLayoutGroup>();
  column->childControlWidth = true;
  column->childForceExpandHeight = false;
  column->spacing = 6;
  scroll->content = content;
  for (int i = 0; i < 40; ++i) {
    auto* row = Rect(e, content->transform(), 0, 0, 680, 84);
    row->gameObject()->AddComponent<ui::Image>()->color = Color(1, 1, 1, 0.1f);
    auto* t = Rect(e, row->transform(), 20, 0, 640, 84)->gameObject()->AddComponent<ui::Text>();
    // Odd rows are Cyrillic, even rows mix Latin and Chinese within one string.
    t->text = i % 2 ? "Шланг: нужен для подвала" : "Spare keys: bring them home 备用钥匙";
    t->fontSize = 28;
    t->alignment = ui::TextAnchor::MiddleLeft;
  }
}

void BM_InterfaceFrame(benchmark::State& state) {
  Engine e;
  // The returned system is not used; the call is made for its effect on the engine, before any
  // interface exists.
  ui::UISystem::Get(e);
  BuildInterface(e);
  e.Step(1.0f / 60);  // glyphs rendered into the atlas once
  // A whole engine step is timed, so the figure includes the engine's other work for a nearly
  // empty world.
  for (auto _ : state) e.Step(1.0f / 60);
  state.SetLabel("24 buttons with labels, a 40-row list");
}
BENCHMARK(BM_InterfaceFrame)->Unit(benchmark::kMicrosecond);

void BM_LayoutParagraph(benchmark::State& state) {
  // Lives across the loop, so glyphs rendered by the first layout can be reused and the loop
  // measures layout rather than rendering.
  FontLibrary fonts;
  TextSettings s;
  s.pixelSize = 28;
  s.boxWidth = 600;
  const char* text =
      "Род слышит каждый шорох: шаги по гравию, упавший предмет, скрип двери. Прячься, когда он рядом, и не "
      "попадайся ему на глаза. 他能听见每一个声音，别让他看见你。";
  LayoutText(fonts, text, s);  // glyphs rendered once
  for (auto _ : state) benchmark::DoNotOptimize(LayoutText(fonts, text, s));
}
BENCHMARK(BM_LayoutParagraph)->Unit(benchmark::kMicrosecond);

}  // namespace
BENCHMARK_MAIN();
