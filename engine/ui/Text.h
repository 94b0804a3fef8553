#pragma once
// A text label: UTF-8 text in the element's rectangle, drawn from the glyph
// atlas of the engine's FontLibrary at the screen's pixel size (fontSize is
// in canvas units, so labels scale with the canvas and stay sharp).
// Translated labels set their text from the localisation package (see
// LocalizedText); this component shows whatever it is given.

#include <string>

#include "engine/text/TextLayout.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LayoutGroup.h"

namespace engine::ui {

class Text final : public Graphic, public ILayoutElement {
 public:
  const char* typeName() const override { return "Text"; }
  Text() { SetRaycastTarget(false); }  // labels let presses through to their button

  std::string text;
  float fontSize = 32;
  FontStyle fontStyle = FontStyle::Regular;
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool wrap = true;       // false: lines run past the right edge
  bool truncate = false;  // true: lines below the bottom edge are dropped
  float lineSpacing = 1;
  bool bestFit = false;  // shrink down to minFontSize to fit the rectangle
  float minFontSize = 10;

  void SetText(std::string value) { text = std::move(value); }

  // Layout sizes in canvas units: the widest line unwrapped, and the height
  // when wrapped at the current width.
  float preferredWidth() const override;
  float preferredHeight() const override;

  void PopulateMesh(UIMesh& mesh, Vec2 size) override;
  std::shared_ptr<const engine::Image> mainTexture() const override;
  bool snapToPixels() const override { return true; }

  // The layout last drawn (or measured) for a rectangle of `size`.
  const TextLayoutResult& Layout(Vec2 size) const;
  // Screen pixels per canvas unit the text is drawn at.
  float pixelScale() const;

 private:
  TextSettings SettingsFor(Vec2 size, float scale) const;

  struct Cache {
    std::string text;
    TextSettings settings;
    float scale = 0;
    bool valid = false;
    TextLayoutResult result;
  };
  const TextLayoutResult& Cached(Cache& cache, const TextSettings& s, float scale) const;
  // The engine's fonts (systems outlive every component).
  FontLibrary& fonts() const;
  mutable Cache drawCache_, widthCache_, heightCache_;
  mutable FontLibrary* fonts_ = nullptr;
};

}  // namespace engine::ui
