/*
 * Lays out a string at screen pixel size and turns its glyphs into quads in canvas units.
 * SettingsFor scales the authored fields to pixels, Cached reuses or redoes the layout, and
 * PopulateMesh divides the positions by the scale again. Drawing, width and height each have their
 * own cache, so measuring does not push out the drawn layout. Results hold atlas positions and are
 * valid only while the atlas generation matches.
 */
#include "engine/ui/Text.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

namespace {
// Compares each field that SettingsFor fills in. A setting added there but not here would let
// Cached return an outdated layout.
bool Same(const TextSettings& a, const TextSettings& b) {
  return a.style == b.style && a.pixelSize == b.pixelSize && a.boxWidth == b.boxWidth && a.boxHeight == b.boxHeight &&
         a.wrap == b.wrap && a.truncate == b.truncate && a.horizontal == b.horizontal && a.vertical == b.vertical &&
         a.lineSpacing == b.lineSpacing && a.bestFit == b.bestFit && a.minPixelSize == b.minPixelSize;
}
}  // namespace

float Text::pixelScale() const {
  Canvas* c = rectTransform()->canvas();
  return c ? c->scaleFactor() : 1.0f;
}

TextSettings Text::SettingsFor(Vec2 size, float scale) const {
  TextSettings s;
  s.style = fontStyle;
  // Size 32 at scale 1.5 becomes 48 pixels; the lower bound of 1 keeps a tiny scale from rounding
  // to 0.
  s.pixelSize = std::max(1, int(std::lround(fontSize * scale)));
  s.minPixelSize = std::max(1, int(std::lround(minFontSize * scale)));
  s.boxWidth = size.x * scale;
  s.boxHeight = size.y * scale;
  s.wrap = wrap;
  s.truncate = truncate;
  s.lineSpacing = lineSpacing;
  s.bestFit = bestFit;
  float h = AlignmentOnAxis(alignment, Axis::Horizontal), v = AlignmentOnAxis(alignment, Axis::Vertical);
  s.horizontal = h < 0.25f ? HorizontalAlign::Left : h < 0.75f ? HorizontalAlign::Center : HorizontalAlign::Right;
  s.vertical = v < 0.25f ? VerticalAlign::Top : v < 0.75f ? VerticalAlign::Middle : VerticalAlign::Bottom;
  return s;
}

FontLibrary& Text::fonts() const {
  if (!fonts_) fonts_ = &FontLibrary::Get(engine());
  return *fonts_;
}

const TextLayoutResult& Text::Cached(Cache& cache, const TextSettings& s, float scale) const {
  FontLibrary& fonts = this->fonts();
  if (cache.valid && cache.scale == scale && cache.text == text && Same(cache.settings, s) &&
      cache.result.atlasGeneration == fonts.atlas().generation())
    return cache.result;
  cache.result = LayoutText(fonts, text, s);
  // The atlas may have started over while this text was being laid out.
  if (cache.result.atlasGeneration != fonts.atlas().generation()) cache.result = LayoutText(fonts, text, s);
  cache.text = text;
  cache.settings = s;
  cache.scale = scale;
  cache.valid = true;
  return cache.result;
}

const TextLayoutResult& Text::Layout(Vec2 size) const {
  float scale = pixelScale();
  return Cached(drawCache_, SettingsFor(size, scale), scale);
}

float Text::preferredWidth() const {
  float scale = pixelScale();
  // A zero box and no best fit keep the result independent of the current rectangle. A width of 96
  // pixels at scale 2 is returned as 48 units.
  TextSettings s = SettingsFor({0, 0}, scale);
  s.bestFit = false;
  return Cached(widthCache_, s, scale).width / scale;
}

float Text::preferredHeight() const {
  float scale = pixelScale();
  // Depends on the width the rectangle has now, so the width must be settled before the height is
  // asked for.
  TextSettings s = SettingsFor({rectTransform()->size().x, 0}, scale);
  s.bestFit = false;
  return Cached(heightCache_, s, scale).height / scale;
}

std::shared_ptr<const engine::Image> Text::mainTexture() const {
  return fonts().atlasImage();
}

void Text::PopulateMesh(UIMesh& mesh, Vec2 size) {
  if (text.empty()) return;
  const float scale = pixelScale();
  // Comes before the atlas size is read, because laying out text can make the atlas start over.
  const TextLayoutResult& layout = Layout(size);
  const engine::Image& atlas = *fonts().atlasImage();
  const float aw = float(atlas.width), ah = float(atlas.height);
  const Color c = drawColor();
  const float inv = 1.0f / scale;
  for (const PlacedGlyph& g : layout.glyphs) {
    Vec2 p0(g.quad.x * inv, g.quad.y * inv), p1((g.quad.x + g.quad.width) * inv, (g.quad.y + g.quad.height) * inv);
    Vec2 uv0(float(g.atlasX) / aw, float(g.atlasY) / ah);
    Vec2 uv1(float(g.atlasX + g.width) / aw, float(g.atlasY + g.height) / ah);
    mesh.AddQuad(p0, p1, uv0, uv1, c);
  }
}

}  // namespace engine::ui
