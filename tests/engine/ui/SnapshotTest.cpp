// A headless screenshot of a test canvas: English, Russian and Chinese
// labels, a slider and a button, drawn through the real draw lists by the
// CPU stand-in for the renderer and checked where the rect transforms put
// them. The picture is saved for a person to look at.

#include <gtest/gtest.h>

#include "SoftwareRasterizer.h"
#include "UiFixture.h"
#include "engine/core/PngFile.h"
#include "engine/ui/ImageFile.h"
#include "engine/ui/Outline.h"
#include "engine/ui/Slider.h"
#include "engine/ui/SpriteLibrary.h"
#include "engine/ui/Text.h"

namespace engine::testing {
namespace {

const Color kInk = Color::FromBytes(250, 246, 235);
const Color kAmber = Color::FromBytes(242, 180, 90);
const Color kTrack = Color::FromBytes(90, 96, 120);

// The bounding box of the pixels near `color` in an area, or an empty rect.
Rect2D InkBounds(const Image& img, const Rect2D& area, const Color& color, float tolerance = 0.12f) {
  int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
  for (int y = int(area.y); y < int(area.y + area.height); ++y)
    for (int x = int(area.x); x < int(area.x + area.width); ++x) {
      Color c = PixelAt(img, x, y);
      if (std::fabs(c.r - color.r) > tolerance || std::fabs(c.g - color.g) > tolerance ||
          std::fabs(c.b - color.b) > tolerance)
        continue;
      x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
    }
  if (x1 < 0) return {};
  return {float(x0), float(y0), float(x1 - x0 + 1), float(y1 - y0 + 1)};
}

bool Inside(const Rect2D& inner, const Rect2D& outer) {
  return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.width <= outer.x + outer.width &&
         inner.y + inner.height <= outer.y + outer.height;
}

TEST_F(UiTest, HeadlessScreenshotShowsLabelsSliderAndButtonWhereTheirRectsSay) {
  auto* screen = engine->AddSystem(std::make_unique<CpuScreen>(*engine));
  auto& sprites = ui::SpriteLibrary::Get(*engine);
  sprites.SetRoot(VELORIN_TEST_ASSETS);
  ui::Canvas* canvas = MakeCanvas();
  canvas->SetReferenceResolution({1920, 1080});  // drawn at 2/3 scale on the 1280x720 screen

  ui::Image* panel = MakeImage("panel", canvas, 90, 90, 1740, 900, Color::FromBytes(36, 40, 62, 235));
  panel->sprite = sprites.Load("ui/panel_rounded.png");
  panel->type = ui::ImageType::Sliced;

  struct Line {
    const char* text;
    float y;
  };
  const Line lines[] = {{"Play the game", 150}, {"Играть в игру", 300}, {"开始游戏", 450}};
  std::vector<ui::Text*> labels;
  for (const Line& l : lines) {
    auto* label = MakeRect(l.text, canvas, 180, l.y, 800, 110)->gameObject()->AddComponent<ui::Text>();
    label->text = l.text;
    label->fontSize = 72;
    label->color = kInk;
    label->alignment = ui::TextAnchor::MiddleLeft;
    labels.push_back(label);
  }

  ui::Image* track = MakeImage("slider", canvas, 180, 700, 780, 60, kTrack);
  track->sprite = sprites.Load("ui/slider_track.png");
  track->type = ui::ImageType::Sliced;
  auto* slider = track->gameObject()->AddComponent<ui::Slider>();
  ui::Image* fill = MakeImage("fill", track, 0, 0, 10, 10, kAmber);
  fill->sprite = track->sprite;
  fill->type = ui::ImageType::Sliced;
  fill->rectTransform()->Stretch();
  ui::RectTransform* handleArea = MakeRect("handle area", track, 0, 0, 10, 10);
  handleArea->Stretch();
  ui::Image* handle = MakeImage("handle", handleArea, 0, 0, 84, 84, kInk);
  handle->sprite = sprites.Load("ui/slider_handle.png");
  handle->rectTransform()->Place({0, 0.5f}, {0.5f, 0.5f}, {0, 0}, {84, 84});
  slider->fillRect = fill->rectTransform();
  slider->handleRect = handle->rectTransform();
  slider->SetValue(0.65f);

  ui::Button* button = MakeButton("button", canvas, 1140, 660, 540, 160);
  auto* face = button->GetComponent<ui::Image>();
  face->color = kAmber;
  face->sprite = sprites.Load("ui/button_rounded.png");
  face->type = ui::ImageType::Sliced;
  auto* shadow = button->gameObject()->AddComponent<ui::Shadow>();
  shadow->effectDistance = {0, 8};
  auto* caption = MakeRect("caption", button, 0, 0, 10, 10)->gameObject()->AddComponent<ui::Text>();
  caption->rectTransform()->Stretch();
  caption->text = "Start 开始 Старт";
  caption->fontSize = 56;
  caption->fontStyle = FontStyle::Bold;
  caption->color = Color::FromBytes(40, 30, 40);
  caption->alignment = ui::TextAnchor::MiddleCenter;

  ui::Image* loader = MakeImage("loader", canvas, 1290, 170, 240, 240, kAmber);
  loader->sprite = sprites.Load("ui/loader_ring.png");
  loader->type = ui::ImageType::Filled;
  loader->fillAmount = 0.7f;

  Frames(1);
  ASSERT_TRUE(warnings.empty()) << warnings.front();
  const Image& img = screen->image;
  std::string error, path = ::testing::TempDir() + "velorin_ui_snapshot.png";
  ASSERT_TRUE(engine::WritePng(path, img, &error)) << error;
  std::cout << "screenshot: " << path << "\n";

  // Each label's ink lies inside its rect, and each has plenty of it.
  for (ui::Text* label : labels) {
    Rect2D rect = label->rectTransform()->ScreenRect();
    Rect2D band{rect.x - 40, rect.y - 20, 900, rect.height + 40};  // a generous search area
    Rect2D ink = InkBounds(img, band, kInk);
    EXPECT_TRUE(Inside(ink, rect)) << label->text << ": ink " << ink.x << "," << ink.y << " " << ink.width << "x"
                                   << ink.height << " rect " << rect.x << "," << rect.y;
    EXPECT_GT(ink.width, 150) << label->text;
    EXPECT_GT(ink.height, 25) << label->text;
    EXPECT_GT(CountPixels(img, rect, kInk, 0.12f), 600) << label->text;
  }
  // The three scripts each drew their own glyphs: widths differ per line.
  EXPECT_NE(InkBounds(img, labels[0]->rectTransform()->ScreenRect(), kInk).width,
            InkBounds(img, labels[2]->rectTransform()->ScreenRect(), kInk).width);

  // The slider: amber up to 65 % of the track, then the handle, then the track colour.
  Rect2D t = track->rectTransform()->ScreenRect();
  const float mid = t.y + t.height / 2;
  const float valueX = t.x + 0.65f * t.width;
  Rect2D amber = InkBounds(img, {t.x, mid - 2, t.width, 4}, kAmber);
  EXPECT_NEAR(amber.x, t.x, 3);
  EXPECT_NEAR(amber.x + amber.width, valueX - 28, 4);  // hidden under the handle from its left edge on
  Rect2D knob = InkBounds(img, {t.x - 40, t.y - 30, t.width + 80, t.height + 60}, kInk);
  EXPECT_NEAR(knob.x + knob.width / 2, valueX, 2);
  EXPECT_NEAR(knob.y + knob.height / 2, mid, 2);
  EXPECT_GT(CountPixels(img, {valueX + 40, mid - 2, t.x + t.width - valueX - 50, 4}, kTrack, 0.05f), 100);

  // The button: amber face at its rect, dark caption in the middle, a shadow below.
  Rect2D b = button->GetComponent<ui::RectTransform>()->ScreenRect();
  Rect2D face0 = InkBounds(img, {b.x - 20, b.y - 20, b.width + 40, b.height + 40}, kAmber);
  EXPECT_NEAR(face0.x, b.x, 2);
  EXPECT_NEAR(face0.y, b.y, 2);
  EXPECT_NEAR(face0.width, b.width, 3);
  EXPECT_NEAR(face0.height, b.height, 3);
  Rect2D captionInk = InkBounds(img, b, Color::FromBytes(40, 30, 40), 0.1f);
  EXPECT_NEAR(captionInk.x + captionInk.width / 2, b.x + b.width / 2, 6);
  EXPECT_NEAR(captionInk.y + captionInk.height / 2, b.y + b.height / 2, 8);
  Color under = PixelAt(img, int(b.x + b.width / 2), int(b.y + b.height + 3));
  Color beside = PixelAt(img, int(b.x + b.width / 2), int(b.y + b.height + 12));
  EXPECT_LT(under.r + under.g + under.b, beside.r + beside.g + beside.b);  // the shadow darkens it

  // The loader: amber on the right of its ring (filled), none left of its top.
  Rect2D l = loader->rectTransform()->ScreenRect();
  EXPECT_GT(
      CountPixels(img, {l.x + l.width * 0.75f, l.y + l.height * 0.4f, l.width * 0.25f, l.height * 0.2f}, kAmber, 0.1f),
      50);
  EXPECT_EQ(CountPixels(img, {l.x + l.width * 0.1f, l.y, l.width * 0.3f, l.height * 0.25f}, kAmber, 0.1f), 0);
}

}  // namespace
}  // namespace engine::testing
