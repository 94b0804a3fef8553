#pragma once
// Lays out a string in a box: UTF-8 decoding, a face per character (font
// fallback), kerning, line breaks at spaces and between Chinese characters
// (never before closing punctuation), explicit "\n", alignment, line
// spacing, and best fit (shrinking the size until the text fits).
// Everything here is in pixels with y down from the box's top left.

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/DrawList2D.h"
#include "engine/text/FontLibrary.h"

namespace engine {

enum class HorizontalAlign { Left, Center, Right };
enum class VerticalAlign { Top, Middle, Bottom };

struct TextSettings {
  FontStyle style = FontStyle::Regular;
  int pixelSize = 24;
  float boxWidth = 0;     // pixels; <= 0: no box (one line per "\n", left aligned at 0)
  float boxHeight = 0;    // pixels; <= 0: no box
  bool wrap = true;       // break lines to fit boxWidth
  bool truncate = false;  // drop lines that do not fit boxHeight
  HorizontalAlign horizontal = HorizontalAlign::Left;
  VerticalAlign vertical = VerticalAlign::Top;
  float lineSpacing = 1.0f;  // multiple of the font's line height
  // Best fit: when the text does not fit the box at pixelSize, the largest
  // size from pixelSize down to minPixelSize that fits is used.
  bool bestFit = false;
  int minPixelSize = 10;
};

struct PlacedGlyph {
  Rect2D quad;  // where the coverage goes, pixels in the box
  int atlasX = 0, atlasY = 0, width = 0, height = 0;
};

struct TextLayoutResult {
  std::vector<PlacedGlyph> glyphs;
  int lineCount = 0;
  int pixelSize = 0;  // the size used (best fit may shrink it)
  float width = 0;    // widest line, pixels
  float height = 0;   // lines times the line height, pixels
  bool fits = true;   // within the box (when it has one)
  std::uint32_t atlasGeneration = 0;
};

TextLayoutResult LayoutText(FontLibrary& fonts, std::string_view utf8, const TextSettings& settings);

// Whether a line may break between a and b (b is the character after a).
bool CanBreakBetween(char32_t a, char32_t b);

}  // namespace engine
