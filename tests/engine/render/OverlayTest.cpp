// What is drawn over the 3D view: the UI's 2D lists, debug lines and the
// frame-time overlay.

#include "RenderFixture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"

namespace engine::testing {
namespace {

class Overlay : public RenderTest {
 protected:
  // A 2D list submitted every frame, like a canvas would.
  class Submitter final : public Component {
   public:
    const char* typeName() const override { return "Submitter"; }
    DrawList2D list;
    void LateUpdate() override { engine().screen().Submit(&list); }
  };
  // The reference points into a component that belongs to the engine's object, so it is good only
  // while that object lives. What is added to the list stays there and is submitted again on the
  // next frame.
  DrawList2D& List(int sortOrder) {
    auto* s = engine->CreateObject("list")->AddComponent<Submitter>();
    s->list.sortOrder = sortOrder;
    return s->list;
  }
};

TEST_F(Overlay, ListsAreDrawnOverTheSceneInSortOrder) {
  AddCamera({0, 0, -5}, {0, 0, 0});
  Shape(PrimitiveType::Box, {0, 0, 0}, Vec3(2), Color(1, 0, 0));
  // The list with the higher order is made first, so drawing in order of creation would put green
  // on top where the quads overlap, x 150 to 200.
  DrawList2D& high = List(5);
  DrawList2D& low = List(1);
  high.AddQuad({100, 50}, {200, 120}, {0, 0}, {1, 1}, Color(0, 0, 1));
  low.AddQuad({150, 50}, {250, 120}, {0, 0}, {1, 1}, Color(0, 1, 0));
  low.AddQuad({10, 10}, {30, 30}, {0, 0}, {1, 1}, Color(1, 1, 1, 0.5f));  // half see-through over black
  auto texture = std::make_shared<Image>(2, 1);
  // Without smoothing the two texels stay apart: across the quad x 260 to 280 is pure red and 280
  // to 300 is fully clear. Blending between them would disturb the samples at 270 and 290.
  texture->smooth = false;
  texture->at(0, 0)[0] = 255, texture->at(0, 0)[3] = 255;  // red
  texture->at(1, 0)[1] = 255, texture->at(1, 0)[3] = 0;    // transparent
  low.AddQuad({260, 140}, {300, 160}, {0, 0}, {1, 1}, Color::White(), texture);
  Image img = Frame();
  EXPECT_TRUE(Near(At(img, 175, 85), {0, 0, 255}));  // the higher order on top
  EXPECT_TRUE(Near(At(img, 225, 85), {0, 255, 0}));
  EXPECT_TRUE(Near(At(img, 20, 20), {128, 128, 128}));
  EXPECT_TRUE(Near(At(img, 270, 150), {255, 0, 0}));
  EXPECT_TRUE(Near(At(img, 290, 150), {0, 0, 0}));           // the texture's clear half shows what is below
  EXPECT_TRUE(Near(At(img, kWidth / 2, 124), {255, 0, 0}));  // the scene below them
}

TEST_F(Overlay, ACanvasWithAnImageAndALabelIsDrawnWhereItsRectsSay) {
  // The screen has the same size as the canvas's reference resolution, so canvas units are pixels
  // and the rects can be checked at fixed coordinates.
  engine->screen().width = kWidth;
  engine->screen().height = kHeight;
  ui::UISystem::Get(*engine);
  AddCamera({0, 0, -5}, {0, 0, 0});
  GameObject* root = engine->CreateObject("Canvas");
  auto* canvas = root->AddComponent<ui::Canvas>();
  canvas->SetReferenceResolution({float(kWidth), float(kHeight)});
  GameObject* panel = engine->CreateObject("panel", root->transform());
  ui::RectTransform::Of(panel)->Place({0, 0}, {0, 0}, {20, 20}, {280, 100});
  panel->AddComponent<ui::Image>()->color = Color::FromBytes(40, 60, 200);
  GameObject* label = engine->CreateObject("label", panel->transform());
  // Placed relative to the panel: 20 + 10 = 30 is the first pixel in both axes, and the size of
  // 260 by 80 ends it at 290 and 110. The loops below scan just that area.
  ui::RectTransform::Of(label)->Place({0, 0}, {0, 0}, {10, 10}, {260, 80});
  auto* text = label->AddComponent<ui::Text>();
  text->text = "HOLA";
  text->fontSize = 60;
  text->color = Color::White();
  Image img = Frame();
  EXPECT_TRUE(Near(At(img, 25, 25), {40, 60, 200}));
  EXPECT_TRUE(Near(At(img, 10, 10), {0, 0, 0}));
  // The panel's own red is 40, so a red above 200 can come only from the white text.
  int lit = 0;  // glyph pixels from the atlas texture
  for (int y = 30; y < 110; ++y)
    for (int x = 30; x < 290; ++x) lit += At(img, x, y).r > 200 ? 1 : 0;
  EXPECT_GT(lit, 500);
}

TEST_F(Overlay, DebugLinesShowWhileTheDebugViewIsOnOrWhenAddedAlways) {
  AddCamera({0, 0, -5}, {0, 0, 0});
  struct L {
    Vec3 a, b;
    Color c;
  };
  const std::vector<L> cross = {{{-2, 0, 0}, {2, 0, 0}, Color(0, 1, 0)}};
  DebugLines& lines = render->debugLines();
  // Lines added while the view is off are not kept for later: the first frame after switching it
  // on shows only those added again.
  lines.AddLines(cross);  // the view is off: nothing
  EXPECT_TRUE(Near(At(Frame(), kWidth / 2, kHeight / 2), {0, 0, 0}));
  input->InjectKey(render->debugLinesKey, true);
  engine->Step(1.0f / 60.0f);
  EXPECT_TRUE(lines.enabled);
  lines.AddLines(cross);
  EXPECT_TRUE(Near(At(Frame(), kWidth / 2, kHeight / 2), {0, 255, 0}));
  EXPECT_TRUE(lines.lines().empty());  // gone after the frame
  lines.enabled = false;
  // The view is off again and the earlier lines were cleared with their frame, so the green pixel
  // can come only from this call.
  lines.AddLinesAlways(cross);
  EXPECT_TRUE(Near(At(Frame(), kWidth / 2, kHeight / 2), {0, 255, 0}));
}

TEST_F(Overlay, TheFrameTimeOverlayIsToggledByItsKey) {
  AddCamera({0, 0, -5}, {0, 0, 0});
  // Gives the overlay frame times to show before it is first switched on.
  for (int i = 0; i < 30; ++i) render->frameStats().Add(1.0f / 60.0f);
  // The top right corner, where no control of the HUD lies.
  auto litInCorner = [&](const Image& img) {
    int n = 0;
    for (int y = 0; y < 60; ++y)
      for (int x = kWidth - 150; x < kWidth; ++x) n += Brightness(At(img, x, y)) > 30 ? 1 : 0;
    return n;
  };
  // The baseline: nothing else lights this corner, so the pixels counted later belong to the
  // overlay.
  EXPECT_EQ(litInCorner(Frame()), 0);
  input->InjectKey("f3", true);
  Image shown = Frame();
  EXPECT_TRUE(render->showFrameTimes);
  EXPECT_GT(litInCorner(shown), 300);
  // The key toggles on being pressed, not while held. It has to be released, and a step run to
  // take that in, before the second press counts as a new one.
  input->InjectKey("f3", false);
  engine->Step(1.0f / 60.0f);
  input->InjectKey("f3", true);
  EXPECT_EQ(litInCorner(Frame()), 0);
}

}  // namespace
}  // namespace engine::testing
