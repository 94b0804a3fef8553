#pragma once
// The fonts of the interface: FreeType faces found through fontconfig, a
// chain of faces per style tried in order for every character (DejaVu Sans
// for Latin and Cyrillic, WenQuanYi Micro Hei for Chinese, then whatever
// fontconfig offers for a character none of them has), and the one glyph
// atlas every label draws from. One per engine (FontLibrary::Get).

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/text/GlyphAtlas.h"

namespace engine {

class Engine;

enum class FontStyle { Regular = 0, Bold = 1 };

struct Glyph {
  int atlasX = 0, atlasY = 0;    // top left of the coverage in the atlas, pixels
  int width = 0, height = 0;     // 0 for blanks
  int bearingX = 0;              // pen position to the left edge, pixels
  int bearingY = 0;              // baseline up to the top edge, pixels
  float advance = 0;             // pen movement, pixels
  std::uint32_t generation = 0;  // atlas generation the coverage belongs to
};

struct FontMetrics {
  float ascender = 0;   // baseline to the top of the line, pixels (positive)
  float descender = 0;  // baseline to the bottom of the line, pixels (negative)
  float lineHeight = 0;
};

class FontLibrary final : public EngineSystem {
 public:
  // The engine's library, added the first time it is asked for.
  static FontLibrary& Get(Engine& engine);

  // withDefaultFonts: find the default families, at the first use (tests of
  // the fallback start from an empty chain and add files themselves).
  explicit FontLibrary(bool withDefaultFonts = true);
  ~FontLibrary() override;
  FontLibrary(const FontLibrary&) = delete;
  FontLibrary& operator=(const FontLibrary&) = delete;
  const char* systemName() const override { return "FontLibrary"; }

  // Appends a font file to the style's chain. False (and a warning naming
  // the file) when FreeType cannot open it.
  bool AddFontFile(const std::string& path, int faceIndex, FontStyle style);
  // Appends the font fontconfig gives for a pattern such as "DejaVu Sans" or
  // "DejaVu Sans:style=Bold", only when its family is the one asked for.
  bool AddFamily(const std::string& pattern, FontStyle style);
  // When on (the default), a character no face of the chain has is looked
  // up in fontconfig and the font found joins the chain.
  void SetSystemFallback(bool on) { systemFallback_ = on; }

  bool hasFonts() const;
  int faceCount() const;
  const std::string& facePath(int face) const;

  // The face of the chain that draws cp: the first that has it, else the
  // first face (its "missing" box). -1 when there are no fonts at all.
  int FaceFor(FontStyle style, char32_t cp);
  bool FaceHas(int face, char32_t cp) const;
  // The glyph of cp in a face at a pixel size, rendered into the atlas on
  // first use. The reference stays valid until the next call.
  const Glyph& GetGlyph(int face, char32_t cp, int pixelSize);
  float Kerning(int face, char32_t left, char32_t right, int pixelSize);
  FontMetrics Metrics(int face, int pixelSize);

  GlyphAtlas& atlas() { return atlas_; }
  const ImagePtr& atlasImage() const { return atlas_.image(); }

 private:
  struct Face;
  void Start();
  void Start() const;
  int LoadFace(const std::string& path, int index);
  bool SetSize(Face& face, int pixelSize);
  int SystemFallbackFor(char32_t cp);

  void* library_ = nullptr;  // FT_Library
  std::vector<std::unique_ptr<Face>> faces_;
  std::vector<int> chains_[2];
  std::unordered_map<std::uint64_t, int> faceForChar_;
  std::unordered_map<std::uint64_t, Glyph> glyphs_;
  std::unordered_map<char32_t, bool> fallbackTried_;
  GlyphAtlas atlas_;
  bool withDefaults_ = true;
  bool started_ = false;
  bool systemFallback_ = true;
  bool warnedNoFonts_ = false;
};

}  // namespace engine
