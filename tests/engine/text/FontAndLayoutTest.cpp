/*
 * Checks the way from characters to placed glyphs: choosing a font face for a character, rendering
 * it into an atlas, and laying out text in a box with wrapping, alignment, shrinking and
 * truncation. The tests run on real fonts, so DejaVu Sans and wqy-microhei have to be installed,
 * and one test opens the DejaVu file by its full path. Sizes are in pixels, with small tolerances
 * for rounding and for glyph shapes that do not match their advance. The atlas is also tested by
 * itself, without a font.
 */
#include <gtest/gtest.h>

#include "engine/text/FontLibrary.h"
#include "engine/text/TextLayout.h"
#include "engine/text/Utf8.h"

namespace engine {
namespace {

// A fresh library per test: no glyphs or atlas state carry over.
class WithFonts {
 protected:
  FontLibrary fonts;
  FontLibrary& Fonts() { return fonts; }
};
class FontLibraryTest : public ::testing::Test, public WithFonts {};
class TextLayoutTest : public ::testing::Test, public WithFonts {};

// The length check has to come first: with a tail longer than s, the subtraction would wrap around
// and compare would throw.
bool EndsWith(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// Faces are recognised by the end of their path, so the folder does not matter. Cyrillic has to
// share the Latin face, while the Chinese character needs another one.
TEST_F(FontLibraryTest, PicksAFacePerCharacterLatinCyrillicAndChinese) {
  FontLibrary& f = Fonts();
  ASSERT_TRUE(f.hasFonts());
  int latin = f.FaceFor(FontStyle::Regular, U'A');
  int cyrillic = f.FaceFor(FontStyle::Regular, U'Ж');
  int chinese = f.FaceFor(FontStyle::Regular, U'开');
  EXPECT_TRUE(EndsWith(f.facePath(latin), "DejaVuSans.ttf")) << f.facePath(latin);
  EXPECT_EQ(cyrillic, latin);
  EXPECT_TRUE(EndsWith(f.facePath(chinese), "wqy-microhei.ttc")) << f.facePath(chinese);
  EXPECT_TRUE(f.FaceHas(chinese, U'开'));
  int bold = f.FaceFor(FontStyle::Bold, U'A');
  EXPECT_TRUE(EndsWith(f.facePath(bold), "DejaVuSans-Bold.ttf")) << f.facePath(bold);
  EXPECT_EQ(f.FaceFor(FontStyle::Bold, U'开'), chinese);  // no bold Chinese cut: the regular one
}

TEST_F(FontLibraryTest, RendersGlyphCoverageIntoTheAtlas) {
  FontLibrary& f = Fonts();
  for (char32_t c : std::u32string(U"AЖ开")) {
    int face = f.FaceFor(FontStyle::Regular, c);
    Glyph g = f.GetGlyph(face, c, 32);
    ASSERT_GT(g.width, 0);
    ASSERT_GT(g.height, 10);
    EXPECT_GT(g.advance, 10);
    // Counts the pixels whose alpha, channel 3, is above 128. More than a tenth of the glyph's box
    // must be inked: for a box of 20 by 24 pixels, more than 48.
    int inked = 0;
    for (int y = 0; y < g.height; ++y)
      for (int x = 0; x < g.width; ++x) inked += f.atlasImage()->at(g.atlasX + x, g.atlasY + y)[3] > 128;
    EXPECT_GT(inked, g.width * g.height / 10) << "glyph " << std::uint32_t(c);
  }
  // A space has nothing to draw but still has to move the next character along.
  Glyph space = f.GetGlyph(f.FaceFor(FontStyle::Regular, U' '), U' ', 32);
  EXPECT_EQ(space.width, 0);
  EXPECT_GT(space.advance, 0);
}

TEST(FontLibrary, ACharacterNoFontHasFallsBackToTheMissingBox) {
  // Passing false starts the library without fonts, so the file added below becomes face 0. The
  // system fallback must be off too, or a font with the character could be found elsewhere, as the
  // second half shows.
  FontLibrary empty(false);
  empty.SetSystemFallback(false);
  ASSERT_TRUE(empty.AddFontFile("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 0, FontStyle::Regular));
  int face = empty.FaceFor(FontStyle::Regular, U'开');
  EXPECT_EQ(face, 0);
  EXPECT_FALSE(empty.FaceHas(face, U'开'));
  EXPECT_GT(empty.GetGlyph(face, U'开', 24).width, 0);  // the box
  // With the system fallback on, fontconfig finds a font for it.
  FontLibrary withFallback(false);
  ASSERT_TRUE(withFallback.AddFontFile("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 0, FontStyle::Regular));
  int found = withFallback.FaceFor(FontStyle::Regular, U'开');
  EXPECT_TRUE(withFallback.FaceHas(found, U'开'));
}

TEST(FontLibrary, AFileThatIsNoFontIsRefused) {
  FontLibrary f(false);
  f.SetSystemFallback(false);
  // A refused file must leave the library as empty as before: no fonts, -1 instead of a face, and
  // a layout without glyphs.
  EXPECT_FALSE(f.AddFontFile(std::string(VELORIN_TEST_ASSETS) + "/localization/terms.csv", 0, FontStyle::Regular));
  EXPECT_FALSE(f.hasFonts());
  EXPECT_EQ(f.FaceFor(FontStyle::Regular, U'A'), -1);
  EXPECT_TRUE(LayoutText(f, "nothing to draw with", {}).glyphs.empty());
}

struct WrapCase {
  const char* name;
  const char* text;
  float widthInEms;  // box width in multiples of the pixel size (20)
  int lines;
};

class WrapTest : public ::testing::TestWithParam<WrapCase>, public WithFonts {};

TEST_P(WrapTest, BreaksWhereTheLanguageAllows) {
  const WrapCase& c = GetParam();
  TextSettings s;
  s.pixelSize = 20;
  s.boxWidth = c.widthInEms * 20;
  TextLayoutResult r = LayoutText(Fonts(), c.text, s);
  EXPECT_EQ(r.lineCount, c.lines) << c.name;
  // Half a pixel covers rounding in the measured width. The quads below get 2 px, because a
  // glyph's shape may reach a little past its advance.
  EXPECT_LE(r.width, s.boxWidth + 0.5f) << c.name;
  for (const PlacedGlyph& g : r.glyphs) EXPECT_LE(g.quad.x + g.quad.width, s.boxWidth + 2) << c.name;
}

// A width of 5 ems is 100 px. The Chinese text has 14 characters of one em each, which makes lines
// of 5, 5 and 4. In the explicit case the empty line between the two breaks counts too, giving 4.
INSTANTIATE_TEST_SUITE_P(Cases, WrapTest,
                         ::testing::Values(WrapCase{"fits", "Play", 10, 1}, WrapCase{"two words", "Back to menu", 5, 2},
                                           WrapCase{"explicit break", "one\ntwo\n\nfour", 40, 4},
                                           WrapCase{"russian words", "Посмотри видео, чтобы открыть", 8, 3},
                                           WrapCase{"chinese between characters", "游戏过程中可能出现简短的广告", 5,
                                                    3}),
                         [](const auto& info) {
                           std::string n = info.param.name;
                           // GoogleTest accepts only letters, digits and underscores in these
                           // names, so "two words" becomes "two_words". The names must also differ
                           // from each other.
                           for (char& ch : n)
                             if (ch == ' ') ch = '_';
                           return n;
                         });

// The box is 80 px wide, less than the long word needs at 20 px. Without best fit the word stays
// whole on its own line and sticks out, which fits reports; with best fit the size goes down until
// there is room.
TEST_F(TextLayoutTest, AWordWiderThanTheBoxIsNeverBrokenInsideButShrinksWithBestFit) {
  TextSettings s;
  s.pixelSize = 20;
  s.boxWidth = 4 * 20;
  s.boxHeight = 60;
  TextLayoutResult cut = LayoutText(Fonts(), "Fantasma Datenschutzerklaerung", s);
  EXPECT_EQ(cut.lineCount, 2) << "one line a word";
  EXPECT_FALSE(cut.fits) << "the long word runs past the box";

  s.bestFit = true;
  // The lower limit must be small enough for the long word to fit into 80 px, or there would be no
  // allowed size at which fits could be true.
  s.minPixelSize = 4;
  TextLayoutResult shrunk = LayoutText(Fonts(), "Fantasma Datenschutzerklaerung", s);
  EXPECT_TRUE(shrunk.fits);
  EXPECT_LT(shrunk.pixelSize, 20);
  EXPECT_LE(shrunk.width, s.boxWidth + 0.5f);
}

TEST_F(TextLayoutTest, ChineseClosingPunctuationNeverStartsALine) {
  // Find a width at which the comma would land at a line start, and check
  // that it is kept with the character before it.
  const std::string text = "没有备用钥匙，就回不了家。";
  for (int chars = 2; chars <= 8; ++chars) {
    TextSettings s;
    s.pixelSize = 20;
    // At 6 characters the box is 121 px wide: six glyphs of 20 px take 120, so the comma would
    // open the next line, and the character before it has to move down with it. The extra pixel
    // absorbs rounding.
    s.boxWidth = float(chars) * 20.0f + 1;
    TextLayoutResult r = LayoutText(Fonts(), text, s);
    std::vector<float> lineTops;
    for (const PlacedGlyph& g : r.glyphs) lineTops.push_back(g.quad.y);
    // The 13 characters must give one glyph each, so that indexes 5 and 6 below exist and point at
    // the right characters.
    ASSERT_EQ(r.glyphs.size(), 13u);
    // Glyph 6 is the comma; the glyph before it must be on its line.
    float commaLine = std::floor((r.glyphs[6].quad.y + r.glyphs[6].quad.height) / (r.height / float(r.lineCount)));
    float beforeLine = std::floor((r.glyphs[5].quad.y + r.glyphs[5].quad.height) / (r.height / float(r.lineCount)));
    EXPECT_EQ(commaLine, beforeLine) << "width " << chars;
  }
}

struct AlignCase {
  HorizontalAlign h;
  VerticalAlign v;
  float expectLeft;  // where the ink starts, as a fraction of the free width
  float expectTop;
};

TEST_F(TextLayoutTest, AlignsInTheBox) {
  const AlignCase cases[] = {{HorizontalAlign::Left, VerticalAlign::Top, 0, 0},
                             {HorizontalAlign::Center, VerticalAlign::Middle, 0.5f, 0.5f},
                             {HorizontalAlign::Right, VerticalAlign::Bottom, 1, 1}};
  for (const AlignCase& c : cases) {
    TextSettings s;
    s.pixelSize = 20;
    s.boxWidth = 300;
    s.boxHeight = 100;
    s.horizontal = c.h;
    s.vertical = c.v;
    TextLayoutResult r = LayoutText(Fonts(), "Menu", s);
    ASSERT_FALSE(r.glyphs.empty());
    float left = r.glyphs.front().quad.x;
    float freeWidth = 300 - r.width;
    // For a text 60 px wide the free width is 240, so the ink should start near 0, 120 or 240. The
    // 3 px allow for the blank strip left of the M.
    EXPECT_NEAR(left, freeWidth * c.expectLeft, 3.0f);
    float freeHeight = 100 - r.height;
    float lineTop = r.glyphs.front().quad.y;  // the M's top sits a little below the line's top
    EXPECT_NEAR(lineTop - freeHeight * c.expectTop, 0, r.height * 0.4f);
  }
}

TEST_F(TextLayoutTest, BestFitShrinksUntilTheTextFitsAndTruncateDropsLines) {
  TextSettings s;
  s.pixelSize = 40;
  s.boxWidth = 120;
  s.boxHeight = 30;
  s.wrap = true;
  const char* text = "Interface transparency";
  TextLayoutResult plain = LayoutText(Fonts(), text, s);
  EXPECT_FALSE(plain.fits);
  s.bestFit = true;
  s.minPixelSize = 6;
  TextLayoutResult fitted = LayoutText(Fonts(), text, s);
  EXPECT_TRUE(fitted.fits);
  EXPECT_LT(fitted.pixelSize, 40);
  EXPECT_LE(fitted.height, 30.01f);
  // Best fit has to be off again, or the text would shrink into the box and leave nothing to cut.
  s.bestFit = false;
  s.truncate = true;
  TextLayoutResult cut = LayoutText(Fonts(), text, s);
  EXPECT_EQ(cut.lineCount, 0);  // not even one 40 px line fits in 30 px
  // 60 px hold one line of 40 px text but not two, so only the first line stays.
  s.boxHeight = 60;
  cut = LayoutText(Fonts(), text, s);
  EXPECT_EQ(cut.lineCount, 1);
}

TEST(GlyphAtlas, GrowsKeepingGlyphsThenStartsOverWhenFull) {
  // The atlas is 64 wide, starts 32 high and may grow to a height of 64.
  GlyphAtlas atlas(64, 32, 64);
  int x = 0, y = 0;
  ASSERT_TRUE(atlas.Allocate(20, 20, x, y));
  // 400 bytes are 20 by 20 pixels, each with coverage 200, in rows of 20 bytes.
  std::vector<std::uint8_t> ink(400, 200);
  atlas.Write(x, y, 20, 20, ink.data(), 20);
  // Allocate returns its place through x and y, so the first one is copied before later calls
  // overwrite it.
  const int firstX = x, firstY = y;
  ASSERT_TRUE(atlas.Allocate(20, 20, x, y));  // same shelf
  // Three bare boxes would take 60 of the 64 px, so this step relies on the atlas using more than
  // 20 px of width per glyph.
  ASSERT_TRUE(atlas.Allocate(20, 20, x, y));  // a new shelf: grows to 64 high
  EXPECT_EQ(atlas.height(), 64);
  EXPECT_EQ(atlas.image()->at(firstX, firstY)[3], 200);  // kept where it was
  // Fills the atlas until a request is refused. The refusal alone must not start a new generation;
  // Clear does that.
  while (atlas.Allocate(20, 20, x, y)) {
  }
  EXPECT_EQ(atlas.generation(), 0u);
  atlas.Clear();
  // The changed number tells anyone holding atlas positions from before Clear that they no longer
  // apply.
  EXPECT_EQ(atlas.generation(), 1u);
  EXPECT_EQ(atlas.image()->at(firstX, firstY)[3], 0);
  EXPECT_TRUE(atlas.Allocate(20, 20, x, y));
  EXPECT_FALSE(atlas.Allocate(70, 10, x, y));  // wider than the atlas
}

}  // namespace
}  // namespace engine
