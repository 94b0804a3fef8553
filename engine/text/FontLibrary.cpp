/*
 * Picks a face for each character, renders its glyph into a shared atlas and caches both answers.
 * FaceFor walks the style's chain and yields an index into faces_, which GetGlyph, Kerning and
 * Metrics then take with a pixel size. Faces stay in faces_ until the destructor, so an index can
 * serve as a lasting key in the chains and caches. A newly loaded face empties faceForChar_, and a
 * full atlas empties glyphs_, because the old answers may no longer hold.
 */
#include "engine/text/FontLibrary.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

constexpr const char* kCategory = "Fonts";

struct DefaultFamily {
  const char* pattern;
  const char* debianPath;  // used when fontconfig does not know the family
  FontStyle style;
};
// Latin and Cyrillic first, then Chinese; bold text falls back to the
// regular Chinese face, which has no bold cut.
constexpr DefaultFamily kDefaults[] = {
    {"DejaVu Sans", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", FontStyle::Regular},
    {"WenQuanYi Micro Hei", "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc", FontStyle::Regular},
    {"DejaVu Sans:style=Bold", "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", FontStyle::Bold},
    {"WenQuanYi Micro Hei", "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc", FontStyle::Bold},
};

std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return s;
}

// Asks fontconfig for a pattern; returns false when the best match is not of
// the family asked for (fontconfig always answers with something).
bool MatchFamily(const std::string& pattern, std::string& file, int& index) {
  // "DejaVu Sans:style=Bold" gives "dejavu sans"; without a colon, find returns npos and the whole
  // pattern is the family.
  std::string family = Lower(pattern.substr(0, pattern.find(':')));
  FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>(pattern.c_str()));
  if (!pat) return false;
  FcConfigSubstitute(nullptr, pat, FcMatchPattern);
  FcDefaultSubstitute(pat);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pat, &result);
  FcPatternDestroy(pat);
  if (!match) return false;
  bool familyOk = false;
  FcChar8* value = nullptr;
  for (int n = 0; FcPatternGetString(match, FC_FAMILY, n, &value) == FcResultMatch; ++n)
    if (Lower(reinterpret_cast<const char*>(value)) == family) familyOk = true;
  FcChar8* path = nullptr;
  bool ok = familyOk && FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch;
  if (ok) {
    file = reinterpret_cast<const char*>(path);
    if (FcPatternGetInteger(match, FC_INDEX, 0, &index) != FcResultMatch) index = 0;
  }
  FcPatternDestroy(match);
  return ok;
}

// Finds a font by character set alone, then checks that the match really has cp, since
// fontconfig's best match may lack it.
bool MatchCharacter(char32_t cp, std::string& file, int& index) {
  FcPattern* pat = FcPatternCreate();
  FcCharSet* wanted = FcCharSetCreate();
  FcCharSetAddChar(wanted, FcChar32(cp));
  FcPatternAddCharSet(pat, FC_CHARSET, wanted);
  FcCharSetDestroy(wanted);
  FcConfigSubstitute(nullptr, pat, FcMatchPattern);
  FcDefaultSubstitute(pat);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pat, &result);
  FcPatternDestroy(pat);
  if (!match) return false;
  FcCharSet* has = nullptr;
  FcChar8* path = nullptr;
  bool ok = FcPatternGetCharSet(match, FC_CHARSET, 0, &has) == FcResultMatch && FcCharSetHasChar(has, FcChar32(cp)) &&
            FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch;
  if (ok) {
    file = reinterpret_cast<const char*>(path);
    if (FcPatternGetInteger(match, FC_INDEX, 0, &index) != FcResultMatch) index = 0;
  }
  FcPatternDestroy(match);
  return ok;
}

// Packs the face from bit 48, the size into bits 32 to 47 and the character into the low 32 bits:
// face 1, 16 pixels and 'A' (0x41) give 0x0001001000000041. GetGlyph's clamp and LoadFace's limit
// of 255 faces keep the parts from overlapping.
std::uint64_t GlyphKey(int face, char32_t cp, int px) {
  return (std::uint64_t(face) << 48) | (std::uint64_t(px) << 32) | std::uint64_t(cp);
}

}  // namespace

struct FontLibrary::Face {
  FT_Face face = nullptr;
  std::string path;
  int index = 0;
  int currentSize = 0;
};

bool FontLibrary::hasFonts() const {
  Start();
  return !faces_.empty();
}

int FontLibrary::faceCount() const {
  Start();
  return int(faces_.size());
}

const std::string& FontLibrary::facePath(int face) const {
  Start();
  return faces_[std::size_t(face)]->path;
}

FontLibrary& FontLibrary::Get(Engine& engine) {
  if (auto* lib = engine.GetSystem<FontLibrary>()) return *lib;
  return *engine.AddSystem(std::make_unique<FontLibrary>());
}

FontLibrary::FontLibrary(bool withDefaultFonts) : withDefaults_(withDefaultFonts) {}

// FreeType and the default families (fontconfig reads the system's whole
// configuration for them) at the first use: a run that lays out no text
// never starts either.
void FontLibrary::Start() {
  if (started_) return;
  // Set before the work below, because AddFamily leads to LoadFace, which calls Start again. It
  // also means a failed start is not retried: library_ stays null and LoadFace returns -1.
  started_ = true;
  FT_Library lib = nullptr;
  if (FT_Init_FreeType(&lib) != 0) {
    Log::Error(kCategory, "FreeType could not start; text will not be drawn");
    return;
  }
  library_ = lib;
  if (!withDefaults_) return;
  // When all three fonts are found, they become faces 0, 1 and 2, and the last entry reuses face
  // 1: the Regular chain is {0, 1} and the Bold chain {2, 1}.
  for (const DefaultFamily& d : kDefaults) {
    if (AddFamily(d.pattern, d.style)) continue;
    if (std::filesystem::exists(d.debianPath)) AddFontFile(d.debianPath, 0, d.style);
  }
  if (faces_.empty())
    Log::Error(kCategory, "no font found (DejaVu Sans, WenQuanYi Micro Hei); run scripts/setup to install them");
}

void FontLibrary::Start() const {
  // Starting is filling a cache; what the library answers does not change.
  const_cast<FontLibrary*>(this)->Start();
}

FontLibrary::~FontLibrary() {
  // Faces go before the library, since FT_Done_FreeType frees the faces still open and their
  // pointers would then dangle.
  for (auto& f : faces_)
    if (f->face) FT_Done_Face(f->face);
  faces_.clear();
  if (library_) FT_Done_FreeType(static_cast<FT_Library>(library_));
}

// Returns the existing index when the same file and face index are already loaded, so one face can
// sit in several chains; -1 means it could not be added.
int FontLibrary::LoadFace(const std::string& path, int index) {
  Start();
  for (std::size_t i = 0; i < faces_.size(); ++i)
    if (faces_[i]->path == path && faces_[i]->index == index) return int(i);
  if (!library_) return -1;
  if (faces_.size() >= 255) return -1;
  FT_Face face = nullptr;
  if (FT_New_Face(static_cast<FT_Library>(library_), path.c_str(), index, &face) != 0) {
    Log::Warning(kCategory, path + ": not a font FreeType can read");
    return -1;
  }
  FT_Select_Charmap(face, FT_ENCODING_UNICODE);
  auto f = std::make_unique<Face>();
  f->face = face;
  f->path = path;
  f->index = index;
  faces_.push_back(std::move(f));
  faceForChar_.clear();
  return int(faces_.size()) - 1;
}

bool FontLibrary::AddFontFile(const std::string& path, int faceIndex, FontStyle style) {
  int face = LoadFace(path, faceIndex);
  if (face < 0) return false;
  auto& chain = chains_[int(style)];
  if (std::find(chain.begin(), chain.end(), face) == chain.end()) chain.push_back(face);
  // LoadFace clears this only for a new face; one loaded earlier may just have joined another
  // chain, which changes the answers too.
  faceForChar_.clear();
  return true;
}

bool FontLibrary::AddFamily(const std::string& pattern, FontStyle style) {
  std::string file;
  int index = 0;
  if (!MatchFamily(pattern, file, index)) return false;
  return AddFontFile(file, index, style);
}

bool FontLibrary::FaceHas(int face, char32_t cp) const {
  Start();
  if (face < 0 || face >= int(faces_.size())) return false;
  return FT_Get_Char_Index(faces_[std::size_t(face)]->face, FT_ULong(cp)) != 0;
}

int FontLibrary::SystemFallbackFor(char32_t cp) {
  if (!systemFallback_ || fallbackTried_.count(cp)) return -1;
  // Marked before the search so that a failure counts too: a character goes to fontconfig at most
  // once.
  fallbackTried_[cp] = true;
  std::string file;
  int index = 0;
  if (!MatchCharacter(cp, file, index)) return -1;
  int face = LoadFace(file, index);
  if (face < 0 || !FaceHas(face, cp)) return -1;
  // Appended to both chains, behind the faces already there, so existing choices keep their
  // priority and either style can use it.
  for (auto& chain : chains_)
    if (std::find(chain.begin(), chain.end(), face) == chain.end()) chain.push_back(face);
  return face;
}

int FontLibrary::FaceFor(FontStyle style, char32_t cp) {
  Start();
  std::uint64_t key = (std::uint64_t(style) << 32) | cp;
  if (auto it = faceForChar_.find(key); it != faceForChar_.end()) return it->second;
  const auto& chain = chains_[int(style)].empty() ? chains_[0] : chains_[int(style)];
  int found = -1;
  for (int face : chain)
    if (FaceHas(face, cp)) {
      found = face;
      break;
    }
  // Space and the control codes below it never start a system search.
  if (found < 0 && cp > 0x20) found = SystemFallbackFor(cp);
  if (found < 0) {
    if (!chain.empty()) {
      found = chain.front();
    } else if (!faces_.empty()) {
      // Reached when faces are loaded but the chain is empty, for example for Regular text when
      // only a Bold file was added.
      found = 0;
    } else if (!warnedNoFonts_) {
      warnedNoFonts_ = true;
      Log::Error(kCategory, "text asked for with no font loaded");
    }
  }
  faceForChar_[key] = found;
  return found;
}

bool FontLibrary::SetSize(Face& f, int px) {
  if (f.currentSize == px) return true;
  if (FT_Set_Pixel_Sizes(f.face, 0, FT_UInt(px)) != 0) {
    // Bitmap-only faces offer fixed sizes; take the first one.
    if (f.face->num_fixed_sizes <= 0 || FT_Select_Size(f.face, 0) != 0) return false;
  }
  // The requested size is stored even when a fixed size was chosen, so the same request returns
  // early next time.
  f.currentSize = px;
  return true;
}

const Glyph& FontLibrary::GetGlyph(int face, char32_t cp, int px) {
  Start();
  static const Glyph kEmpty{};
  // Clamped before the key is built, so 600 and 512 share one entry.
  px = std::clamp(px, 1, 512);
  if (face < 0 || face >= int(faces_.size())) return kEmpty;
  const std::uint64_t key = GlyphKey(face, cp, px);
  // An entry from an older generation points at atlas space that has been cleared, so it is
  // rendered again.
  if (auto it = glyphs_.find(key); it != glyphs_.end() && it->second.generation == atlas_.generation())
    return it->second;
  Face& f = *faces_[std::size_t(face)];
  Glyph g;
  g.generation = atlas_.generation();
  // Failures are cached as an empty glyph with zero advance, which avoids retrying them on each
  // call.
  if (!SetSize(f, px)) return glyphs_[key] = g;
  FT_UInt index = FT_Get_Char_Index(f.face, FT_ULong(cp));
  if (FT_Load_Glyph(f.face, index, FT_LOAD_TARGET_LIGHT) != 0 ||
      FT_Render_Glyph(f.face->glyph, FT_RENDER_MODE_NORMAL) != 0)
    return glyphs_[key] = g;
  FT_GlyphSlot slot = f.face->glyph;
  // FreeType gives 26.6 fixed point: 640 is 10 pixels.
  g.advance = float(slot->advance.x) / 64.0f;
  g.bearingX = slot->bitmap_left;
  g.bearingY = slot->bitmap_top;
  const FT_Bitmap& bm = slot->bitmap;
  if (bm.width > 0 && bm.rows > 0) {
    int w = int(bm.width), h = int(bm.rows);
    int x = 0, y = 0;
    if (!atlas_.Allocate(w, h, x, y)) {
      // Full even at its largest: start over; labels lay themselves out again.
      atlas_.Clear();
      glyphs_.clear();
      // Clear raised the generation; with the old number this entry would look stale at the next
      // lookup.
      g.generation = atlas_.generation();
      if (!atlas_.Allocate(w, h, x, y)) return glyphs_[key] = g;
    }
    std::vector<std::uint8_t> coverage(std::size_t(w) * std::size_t(h));
    for (int row = 0; row < h; ++row) {
      const unsigned char* src = bm.buffer + std::ptrdiff_t(row) * bm.pitch;
      for (int col = 0; col < w; ++col) {
        // Monochrome bitmaps pack eight pixels to a byte, leftmost in the highest bit: column 10
        // is byte 1, bit 5. Other modes are read as one byte per pixel.
        std::uint8_t v =
            bm.pixel_mode == FT_PIXEL_MODE_MONO ? ((src[col >> 3] >> (7 - (col & 7))) & 1 ? 255 : 0) : src[col];
        coverage[std::size_t(row) * std::size_t(w) + std::size_t(col)] = v;
      }
    }
    atlas_.Write(x, y, w, h, coverage.data(), w);
    g.atlasX = x;
    g.atlasY = y;
    g.width = w;
    g.height = h;
  }
  return glyphs_[key] = g;
}

float FontLibrary::Kerning(int face, char32_t left, char32_t right, int px) {
  Start();
  if (face < 0 || face >= int(faces_.size())) return 0;
  Face& f = *faces_[std::size_t(face)];
  if (!FT_HAS_KERNING(f.face) || !SetSize(f, std::clamp(px, 1, 512))) return 0;
  FT_Vector delta{0, 0};
  if (FT_Get_Kerning(f.face, FT_Get_Char_Index(f.face, FT_ULong(left)), FT_Get_Char_Index(f.face, FT_ULong(right)),
                     FT_KERNING_DEFAULT, &delta) != 0)
    return 0;
  return float(delta.x) / 64.0f;
}

FontMetrics FontLibrary::Metrics(int face, int px) {
  Start();
  FontMetrics m;
  px = std::clamp(px, 1, 512);
  if (face < 0 || face >= int(faces_.size()) || !SetSize(*faces_[std::size_t(face)], px)) {
    // Without a usable face, layout still gets proportions: 20 pixels give 16 up, -4 down and a
    // line of 20.
    m.ascender = px * 0.8f;
    m.descender = -px * 0.2f;
    m.lineHeight = float(px);
    return m;
  }
  const FT_Size_Metrics& sm = faces_[std::size_t(face)]->face->size->metrics;
  m.ascender = float(sm.ascender) / 64.0f;
  m.descender = float(sm.descender) / 64.0f;
  // The descender is negative, so this adds: 15 and -4 make 19. The face's own line spacing is not
  // used.
  m.lineHeight = m.ascender - m.descender;
  return m;
}

}  // namespace engine
