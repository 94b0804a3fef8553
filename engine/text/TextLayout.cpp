/*
 * Turns a string into positioned glyph quads for a box. LayoutText decodes the text and calls
 * Measure, which picks a face and an advance for each character and then cuts the items into lines
 * at one pixel size. With best fit, LayoutText measures again at smaller sizes and uses Fits to
 * search for the largest usable one. Only the chosen Pass is then aligned and placed, so its
 * items, lines and metrics must come from the same pixel size as the glyphs fetched during
 * placement.
 */
#include "engine/text/TextLayout.h"

#include <algorithm>
#include <cmath>

#include "engine/text/Utf8.h"

namespace engine {

namespace {

bool IsSpace(char32_t c) {
  return c == U' ' || c == U'\t' || c == 0x3000 || c == 0xA0;
}

// Hangul syllables start at U+AC00, outside these ranges, so Korean words are not broken between
// syllables.
bool IsCjk(char32_t c) {
  return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF) ||
         (c >= 0x20000 && c <= 0x2FA1F);
}

// Characters that must not start a line (closing marks) or end one (opening marks).
bool NoBreakBefore(char32_t c) {
  static constexpr char32_t kClosing[] = {U',',   U'.',   U'!',   U'?',   U';',   U':',   U')',   U']',   U'}',
                                          U'%',   0x3001, 0x3002, 0xFF0C, 0xFF0E, 0xFF01, 0xFF1F, 0xFF1B, 0xFF1A,
                                          0xFF09, 0x300D, 0x300F, 0x3011, 0x300B, 0x3009, 0x2026, 0x00BB};
  return std::find(std::begin(kClosing), std::end(kClosing), c) != std::end(kClosing);
}
bool NoBreakAfter(char32_t c) {
  static constexpr char32_t kOpening[] = {U'(', U'[', U'{', 0xFF08, 0x300C, 0x300E, 0x3010, 0x300A, 0x3008, 0x00AB};
  return std::find(std::begin(kOpening), std::end(kOpening), c) != std::end(kOpening);
}

struct Item {
  char32_t cp;
  int face;
  float advance;  // including kerning with the previous character
};

struct Line {
  std::size_t begin, end;  // items [begin, end), trailing spaces excluded from width
  float width;
};

struct Pass {
  std::vector<Item> items;
  std::vector<Line> lines;
  float lineHeight = 0, ascender = 0;
  float width = 0;
};

// Trailing spaces are left out so that they neither force a wrap nor shift centred and
// right-aligned lines.
float LineWidth(const std::vector<Item>& items, std::size_t b, std::size_t e) {
  while (e > b && IsSpace(items[e - 1].cp)) --e;
  float w = 0;
  for (std::size_t i = b; i < e; ++i) w += items[i].advance;
  return w;
}

Pass Measure(FontLibrary& fonts, const std::u32string& text, const TextSettings& s, int px) {
  Pass p;
  // Line metrics: the largest of the faces the text uses, so a Chinese line
  // is as tall as its glyphs need.
  std::vector<int> usedFaces;
  int prevFace = -1;
  char32_t prev = 0;
  for (char32_t c : text) {
    if (c == U'\r') continue;
    int face = c == U'\n' ? -1 : fonts.FaceFor(s.style, c);
    float adv = 0;
    if (face >= 0) {
      adv = fonts.GetGlyph(face, c, px).advance;
      if (face == prevFace && prev) adv += fonts.Kerning(face, prev, c, px);
      if (std::find(usedFaces.begin(), usedFaces.end(), face) == usedFaces.end()) usedFaces.push_back(face);
    }
    p.items.push_back({c, face, adv});
    prevFace = face;
    prev = c == U'\n' ? 0 : c;
  }
  // Empty text, or text of line breaks only, still gets its line metrics, from the face for A.
  if (usedFaces.empty()) usedFaces.push_back(fonts.FaceFor(s.style, U'A'));
  float asc = 0, desc = 0;
  for (int f : usedFaces) {
    FontMetrics m = fonts.Metrics(f, px);
    asc = std::max(asc, m.ascender);
    desc = std::min(desc, m.descender);
  }
  p.ascender = std::round(asc);
  // Descenders count as negative here, so ascender 20 and descender -5 with spacing 1.2 give 30.
  // The floor of 0.1 stops a zero or negative spacing from collapsing or reversing the lines.
  p.lineHeight = std::round((asc - desc) * std::max(0.1f, s.lineSpacing));

  const bool wrap = s.wrap && s.boxWidth > 0;
  std::size_t lineBegin = 0;
  std::size_t lastBreak = std::string::npos;  // the line may end before this item
  auto pushLine = [&](std::size_t end) {
    Line l{lineBegin, end, LineWidth(p.items, lineBegin, end)};
    p.lines.push_back(l);
    p.width = std::max(p.width, l.width);
  };
  for (std::size_t i = 0; i < p.items.size(); ++i) {
    const char32_t c = p.items[i].cp;
    if (c == U'\n') {
      pushLine(i);
      lineBegin = i + 1;
      lastBreak = std::string::npos;
      continue;
    }
    if (i > lineBegin && CanBreakBetween(p.items[i - 1].cp, c)) lastBreak = i;
    // With advances of 10 and a box of 40, "ab cd" overflows at d: the line ends before c with
    // width 20, and c starts the next one.
    if (!wrap || IsSpace(c) || LineWidth(p.items, lineBegin, i + 1) <= s.boxWidth + 0.01f) continue;
    if (lastBreak != std::string::npos && lastBreak > lineBegin) {
      pushLine(lastBreak);
      lineBegin = lastBreak;
      while (lineBegin < i && IsSpace(p.items[lineBegin].cp)) ++lineBegin;  // spaces at the break go
      // lastBreak was the latest chance up to i, so none is left between the new start and i.
      lastBreak = std::string::npos;
    }
    // A word wider than the box is never broken inside: its line runs wide,
    // the text does not fit, and best fit shrinks it instead.
  }
  pushLine(p.items.size());
  return p;
}

bool Fits(const Pass& p, const TextSettings& s) {
  if (s.boxWidth > 0 && p.width > s.boxWidth + 0.01f) return false;
  if (s.boxHeight > 0 && p.lineHeight * float(p.lines.size()) > s.boxHeight + 0.01f) return false;
  return true;
}

}  // namespace

bool CanBreakBetween(char32_t a, char32_t b) {
  // An opening mark is never a space, so this is false for both kinds of mark, even when a space
  // stands before a closing one.
  if (NoBreakBefore(b) || NoBreakAfter(a)) return IsSpace(a) && !NoBreakBefore(b);
  if (IsSpace(a) && !IsSpace(b)) return true;
  if (a == U'-' && !IsSpace(b)) return true;
  if (IsCjk(a) || IsCjk(b)) return !IsSpace(b);
  return false;
}

TextLayoutResult LayoutText(FontLibrary& fonts, std::string_view utf8, const TextSettings& s) {
  TextLayoutResult r;
  const std::u32string text = utf8::Decode(utf8);
  int px = std::clamp(s.pixelSize, 1, 512);
  Pass p = Measure(fonts, text, s, px);
  if (s.bestFit && !Fits(p, s)) {
    // Binary search for the largest size that fits.
    int lo = std::clamp(s.minPixelSize, 1, px), hi = px - 1;
    Pass best = Measure(fonts, text, s, lo);
    int bestPx = lo;
    while (lo <= hi) {
      int mid = (lo + hi) / 2;
      Pass m = Measure(fonts, text, s, mid);
      if (Fits(m, s)) {
        best = std::move(m);
        bestPx = mid;
        lo = mid + 1;
      } else {
        hi = mid - 1;
      }
    }
    p = std::move(best);
    px = bestPx;
  }
  r.pixelSize = px;
  r.width = p.width;
  r.fits = Fits(p, s);

  std::size_t shown = p.lines.size();
  // A box of 70 with lines of 30 shows 2 lines. The fits and height results are still taken from
  // all lines, so a caller can tell that text was dropped.
  if (s.truncate && s.boxHeight > 0 && p.lineHeight > 0)
    shown = std::min(shown, std::size_t(std::max(0.0f, std::floor((s.boxHeight + 0.01f) / p.lineHeight))));
  r.lineCount = int(shown);
  r.height = p.lineHeight * float(p.lines.size());
  const float shownHeight = p.lineHeight * float(shown);

  float top = 0;
  if (s.boxHeight > 0) {
    if (s.vertical == VerticalAlign::Middle) top = std::round((s.boxHeight - shownHeight) * 0.5f);
    if (s.vertical == VerticalAlign::Bottom) top = s.boxHeight - shownHeight;
  }
  for (std::size_t li = 0; li < shown; ++li) {
    const Line& line = p.lines[li];
    float x = 0;
    if (s.boxWidth > 0) {
      if (s.horizontal == HorizontalAlign::Center) x = std::round((s.boxWidth - line.width) * 0.5f);
      if (s.horizontal == HorizontalAlign::Right) x = std::round(s.boxWidth - line.width);
    }
    const float baseline = top + float(li) * p.lineHeight + p.ascender;
    for (std::size_t i = line.begin; i < line.end; ++i) {
      const Item& it = p.items[i];
      if (it.face < 0) continue;
      if (i > line.begin) x += it.advance - fonts.GetGlyph(it.face, it.cp, px).advance;  // kerning part
      const Glyph& g = fonts.GetGlyph(it.face, it.cp, px);
      if (g.width > 0) {
        PlacedGlyph pg;
        // Only the quad is rounded; x keeps its fraction, so rounding errors do not add up along
        // the line.
        pg.quad = {std::round(x) + float(g.bearingX), baseline - float(g.bearingY), float(g.width), float(g.height)};
        pg.atlasX = g.atlasX;
        pg.atlasY = g.atlasY;
        pg.width = g.width;
        pg.height = g.height;
        r.glyphs.push_back(pg);
      }
      x += g.advance;
    }
  }
  r.atlasGeneration = fonts.atlas().generation();
  return r;
}

}  // namespace engine
