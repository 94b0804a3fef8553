/*
 * Checks what the UI draws at three depths: meshes filled directly by an image, the draw list a
 * canvas collects during a frame, and pixels from a software rasterizer. Mesh tests call
 * PopulateMesh with a size and need no frame, while draw list and pixel tests must run one first.
 * Expected positions, colours and index counts are worked out from the layout, with six indices to
 * a quad.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "SoftwareRasterizer.h"
#include "UiFixture.h"
#include "engine/text/FontLibrary.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Outline.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/Text.h"

namespace engine::testing {
namespace {

// The vertex colours of a list's polygons, in drawing order (one per polygon).
std::vector<Color> PolygonColours(const DrawList2D& list) {
  std::vector<Color> out;
  for (const DrawCommand2D& c : list.commands)
    for (std::uint32_t i = 0; i < c.indexCount; i += 3) {
      // Indices come in threes, and the first vertex of a triangle stands for its colour.
      const Color& col = list.vertices[list.indices[c.firstIndex + i]].color;
      // Equal neighbours are merged, so the two triangles of a quad give one entry. Two adjacent
      // polygons of the same colour would merge too, which is why the tests give neighbours
      // different colours.
      if (out.empty() || !(out.back() == col)) out.push_back(col);
    }
  return out;
}

TEST_F(UiTest, DrawsInHierarchyOrderAndCanvasesInSortOrder) {
  // The engine takes ownership of the screen; the returned pointer is only borrowed to read the
  // image and the submit count.
  auto* screen = engine->AddSystem(std::make_unique<CpuScreen>(*engine));
  ui::Canvas* back = MakeCanvas("back", 0);
  const Color red(1, 0, 0), green(0, 1, 0), blue(0, 0, 1), white(1, 1, 1);
  ui::Image* parent = MakeImage("parent", back, 0, 0, 300, 300, red);
  MakeImage("child", parent, 50, 50, 100, 100, green);
  MakeImage("sibling", back, 100, 100, 100, 100, blue);  // after parent's subtree
  ui::Canvas* front = MakeCanvas("front", 3);
  MakeImage("front", front, 120, 120, 20, 20, white);
  // A nested canvas with its own order draws apart from its parent canvas.
  auto* nested = MakeRect("nested", back, 0, 0, 1280, 720)->gameObject()->AddComponent<ui::Canvas>();
  nested->SetOverrideSorting(true);
  nested->SetSortOrder(-5);
  MakeImage("under everything", nested, 0, 0, 1280, 720, Color(0.5f, 0.5f, 0.5f));
  Frames(1);
  // The grey of the nested canvas is missing here because it goes to that canvas's own list.
  EXPECT_EQ(PolygonColours(back->drawList()), (std::vector<Color>{red, green, blue}));
  // The three are the nested canvas at order -5, back at 0 and front at 3, drawn from lowest to
  // highest.
  EXPECT_EQ(screen->lastSubmitted, 3);
  EXPECT_EQ(PixelAt(screen->image, 60, 60), Color::FromBytes(0, 255, 0));        // child over parent
  EXPECT_EQ(PixelAt(screen->image, 110, 110), Color::FromBytes(0, 0, 255));      // later sibling over both
  EXPECT_EQ(PixelAt(screen->image, 130, 130), Color::FromBytes(255, 255, 255));  // higher sort order on top
  // Half of 255 is 127.5, which rounds to 128.
  EXPECT_EQ(PixelAt(screen->image, 600, 600), Color::FromBytes(128, 128, 128));  // nested canvas below
  EXPECT_EQ(PixelAt(screen->image, 250, 20), Color::FromBytes(255, 0, 0));
  // Inactive objects and disabled canvases draw nothing.
  parent->gameObject()->SetActive(false);
  // With front off and the parent's subtree hidden, the nested canvas and back remain, and back
  // keeps only the blue sibling.
  front->SetEnabled(false);
  Frames(1);
  EXPECT_EQ(PolygonColours(back->drawList()), (std::vector<Color>{blue}));
  EXPECT_EQ(screen->lastSubmitted, 2);
}

TEST_F(UiTest, GroupOpacityMultipliesDownTheHierarchy) {
  ui::Canvas* canvas = MakeCanvas();
  ui::RectTransform* outer = MakeRect("outer", canvas, 0, 0, 500, 500);
  outer->gameObject()->AddComponent<ui::CanvasGroup>()->alpha = 0.5f;
  ui::RectTransform* inner = MakeRect("inner", outer, 0, 0, 500, 500);
  auto* innerGroup = inner->gameObject()->AddComponent<ui::CanvasGroup>();
  innerGroup->alpha = 0.5f;
  MakeImage("image", inner, 0, 0, 10, 10, Color(1, 1, 1, 0.8f));
  Frames(1);
  ASSERT_FALSE(canvas->drawList().vertices.empty());
  // The image's own alpha is multiplied by both groups: 0.8 x 0.5 x 0.5 = 0.2. Once the inner
  // group ignores its parents, the outer factor drops out and 0.4 is left.
  EXPECT_NEAR(canvas->drawList().vertices[0].color.a, 0.2f, 1e-6f);
  innerGroup->SetIgnoreParentGroups(true);
  Frames(1);
  EXPECT_NEAR(canvas->drawList().vertices[0].color.a, 0.4f, 1e-6f);
}

// Shoelace formula: sums the cross products of neighbouring points, with the modulo joining the
// last point to the first. Taking the absolute value makes the result independent of winding
// direction.
float PolygonArea(const std::vector<Vec2>& p) {
  float a = 0;
  for (std::size_t i = 0; i < p.size(); ++i) {
    const Vec2& q = p[i];
    const Vec2& r = p[(i + 1) % p.size()];
    a += q.x * r.y - r.x * q.y;
  }
  return std::fabs(a) * 0.5f;
}

TEST_F(UiTest, RadialFillCoversItsShareClockwiseFromTheTop) {
  ui::Canvas* canvas = MakeCanvas();
  ui::Image* loader = MakeImage("loader", canvas, 0, 0, 200, 100);
  loader->type = ui::ImageType::Filled;
  loader->fillMethod = ui::FillMethod::Radial360;
  for (float amount : {0.1f, 0.25f, 0.3f, 0.5f, 0.8f, 1.0f}) {
    loader->fillAmount = amount;
    ui::UIMesh mesh;
    loader->PopulateMesh(mesh, {200, 100});
    ASSERT_EQ(mesh.polygons.size(), 1u);
    std::vector<Vec2> points;
    Vec2 centroid(0);
    // The mesh is new for each amount, so its only polygon can be read from vertex 0 onwards.
    for (std::uint32_t i = 0; i < mesh.polygons[0].count; ++i) points.push_back(mesh.vertices[i].position);
    // Point 0 is left out, and the divisor is one less to match; the mean only has to show which
    // quarter the shape lies in.
    for (std::size_t i = 1; i < points.size(); ++i) centroid += points[i];
    centroid /= float(points.size() - 1);
    // The sweep is by angle, so the area share equals the amount only at
    // the quarter marks of a non-square rectangle; both are checked there.
    if (amount == 0.25f || amount == 0.5f || amount == 1.0f) {
      EXPECT_NEAR(PolygonArea(points), amount * 200 * 100, 0.5f) << amount;
    }
    if (amount == 0.25f) {
      EXPECT_GT(centroid.x, 100);  // the top right quarter
      EXPECT_LT(centroid.y, 50);
    }
  }
  loader->fillAmount = 0.25f;
  loader->fillClockwise = false;
  ui::UIMesh mesh;
  loader->PopulateMesh(mesh, {200, 100});
  Vec2 sum(0);
  for (std::uint32_t i = 1; i < mesh.polygons[0].count; ++i) sum += mesh.vertices[i].position;
  EXPECT_LT(sum.x / float(mesh.polygons[0].count - 1), 100);  // the top left quarter
  loader->fillAmount = 0;
  // Clearing first matters, because the polygon of the previous call would otherwise still be in
  // the mesh and hide an empty result.
  mesh.Clear();
  loader->PopulateMesh(mesh, {200, 100});
  EXPECT_TRUE(mesh.polygons.empty());
}

TEST_F(UiTest, SlicedSpritesKeepTheirCornersAtAnySize) {
  ui::Canvas* canvas = MakeCanvas();
  auto sprite = std::make_shared<ui::Sprite>();
  sprite->texture = std::make_shared<engine::Image>(64, 64);
  // A border of 16 on a 64 px texture is a quarter of it, hence the uv of 0.25 at the inner edge
  // of the corner.
  sprite->borderLeft = sprite->borderTop = sprite->borderRight = sprite->borderBottom = 16;
  ui::Image* panel = MakeImage("panel", canvas, 0, 0, 400, 100);
  panel->sprite = sprite;
  panel->type = ui::ImageType::Sliced;
  ui::UIMesh mesh;
  panel->PopulateMesh(mesh, {400, 100});
  ASSERT_EQ(mesh.polygons.size(), 9u);
  // Returns copies of two opposite corners of polygon i. It refers to the mesh itself, so it also
  // reads the refilled mesh further down.
  auto quad = [&](int i) {
    const Vertex2D* v = &mesh.vertices[mesh.polygons[std::size_t(i)].first];
    return std::make_pair(v[0], v[2]);
  };
  EXPECT_EQ(quad(0).second.position, Vec2(16, 16));  // top left corner: 16 units
  EXPECT_EQ(quad(0).second.uv, Vec2(0.25f, 0.25f));
  // The last piece begins one border in from the far corner: 400 - 16 = 384 and 100 - 16 = 84.
  EXPECT_EQ(quad(8).first.position, Vec2(384, 84));  // bottom right corner
  panel->fillCenter = false;
  mesh.Clear();
  // The borders need 32 units each way. Fitted into 20 by 10, each is cut to half the side, so the
  // corner ends at 10, 5.
  panel->PopulateMesh(mesh, {20, 10});  // smaller than the borders: they shrink together
  ASSERT_EQ(mesh.polygons.size(), 4u);  // the middle row and column collapse, the centre is left out
  EXPECT_EQ(quad(0).second.position, Vec2(10, 5));
}

TEST_F(UiTest, ShadowAndOutlineDrawOffsetCopiesBeneath) {
  ui::Canvas* canvas = MakeCanvas();
  ui::Image* shadowed = MakeImage("shadowed", canvas, 100, 100, 50, 50, Color(1, 1, 0));
  auto* shadow = shadowed->gameObject()->AddComponent<ui::Shadow>();
  shadow->effectDistance = {4, 6};
  shadow->effectColor = Color(0, 0, 0, 0.5f);
  ui::Image* outlined = MakeImage("outlined", canvas, 300, 100, 50, 50, Color(1, 1, 1));
  outlined->gameObject()->AddComponent<ui::Outline>()->effectDistance = {2, 2};
  Frames(1);
  const DrawList2D& list = canvas->drawList();
  // The shadowed image takes two quads, one copy and itself; the outlined one takes five, four
  // copies and itself. Seven quads make 42 indices.
  ASSERT_EQ(list.indices.size(), std::size_t(6 * (2 + 5)));
  const Vertex2D& firstShadow = list.vertices[list.indices[0]];
  EXPECT_EQ(firstShadow.position, Vec2(104, 106));
  EXPECT_EQ(firstShadow.color, Color(0, 0, 0, 0.5f));
  EXPECT_EQ(list.vertices[list.indices[6]].color, Color(1, 1, 0));      // the image itself after its shadow
  // Six quads come before this one, the two of the shadowed image and the four outline copies, so
  // it starts at index 36.
  EXPECT_EQ(list.vertices[list.indices[6 * 6]].color, Color(1, 1, 1));  // four outline copies, then the image
}

TEST_F(UiTest, MasksClipDrawingToTheirRectangle) {
  ui::Canvas* canvas = MakeCanvas();
  ui::RectTransform* view = MakeRect("view", canvas, 100, 100, 200, 200);
  view->gameObject()->AddComponent<ui::RectMask>();
  MakeImage("inside", view, 0, 0, 100, 100);
  // It would lie at y 500 to 600 on screen, while the view ends at 300.
  MakeImage("below the view", view, 0, 400, 100, 100);
  Frames(1);
  const DrawList2D& list = canvas->drawList();
  ASSERT_EQ(list.commands.size(), 1u);
  EXPECT_TRUE(list.commands[0].clipped);
  EXPECT_EQ(list.commands[0].clip.x, 100);
  EXPECT_EQ(list.commands[0].clip.width, 200);
  EXPECT_EQ(list.indices.size(), 6u);  // the hidden one is not drawn at all
}

TEST_F(UiTest, TextDrawsGlyphsFromTheAtlasInsideItsRectangle) {
  ui::Canvas* canvas = MakeCanvas();
  canvas->SetReferenceResolution({640, 360});  // twice the pixels: glyphs at 2x size
  auto* label = MakeRect("label", canvas, 100, 100, 300, 60)->gameObject()->AddComponent<ui::Text>();
  label->text = "Играть 开始";
  label->fontSize = 20;
  label->alignment = ui::TextAnchor::MiddleCenter;
  Frames(1);
  const DrawList2D& list = canvas->drawList();
  ASSERT_EQ(list.commands.size(), 1u);
  EXPECT_EQ(list.commands[0].texture, FontLibrary::Get(*engine).atlasImage());
  // Six Cyrillic and two Chinese characters have a quad each; the space adds none.
  EXPECT_EQ(list.indices.size(), 6u * 8);  // eight inked characters
  // The bounds start inverted so that the first vertex replaces all four.
  float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f;
  for (const Vertex2D& v : list.vertices) {
    x0 = std::min(x0, v.position.x), x1 = std::max(x1, v.position.x);
    y0 = std::min(y0, v.position.y), y1 = std::max(y1, v.position.y);
    EXPECT_EQ(v.position.x, std::round(v.position.x));  // whole pixels: crisp
  }
  EXPECT_GT(x0, 200);
  EXPECT_LT(x1, 800);
  EXPECT_NEAR((x0 + x1) / 2, 500, 8);  // centred in 200..800 px
  // The label's y range of 100 to 160 units becomes 200 to 320 px, with its middle at 260.
  EXPECT_NEAR((y0 + y1) / 2, 260, 10);
  // Layout takes its size in canvas units but reports the glyph size in pixels: 20 x 2 = 40.
  EXPECT_EQ(label->Layout({300, 60}).pixelSize, 40);
  EXPECT_GT(label->preferredWidth(), 80);
  EXPECT_LT(label->preferredWidth(), 200);
}

}  // namespace
}  // namespace engine::testing
