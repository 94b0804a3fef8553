// Draws the start-up logo frame by frame and encodes it as Theora in Ogg.
// Built and run by tools/make_logo_video.sh; writes assets/video/logo.ogv.
//
// The picture: a dusk gradient, a keyhole that glows up, the name of the
// game under it; fade in from black, hold, fade out. 2.5 s at 24 frames a
// second, 640x360.

#include <ft2build.h>
#include FT_FREETYPE_H
#include <ogg/ogg.h>
#include <theora/theoraenc.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 640, kHeight = 360;
constexpr int kFrameHeight = 368;  // Theora frames are whole 16-pixel blocks
constexpr int kFps = 24;
constexpr int kFrames = kFps * 5 / 2;

struct Rgb {
  float r, g, b;
};

float Smooth(float a, float b, float x) {
  float t = std::clamp((x - a) / (b - a), 0.0f, 1.0f);
  return t * t * (3 - 2 * t);
}

// Signed distance to the keyhole: a circle over a tapering slot.
float Keyhole(float x, float y) {
  float cx = kWidth / 2.0f, cy = 140;
  float circle = std::hypot(x - cx, y - cy) - 34;
  // The slot: a trapezoid from y=150 to 230, 16 wide at the top, 40 at the bottom.
  float t = std::clamp((y - 150) / 80.0f, 0.0f, 1.0f);
  float half = 8 + 12 * t;
  float dx = std::fabs(x - cx) - half;
  float dy = std::max(150 - y, y - 230);
  float slot = std::max(dx, dy);
  return std::min(circle, slot);
}

struct Glyphs {
  std::vector<float> coverage;  // kWidth x kHeight
};

bool DrawTitle(const char* fontPath, const char* text, int pixelSize, float baseline, Glyphs& out) {
  FT_Library lib;
  FT_Face face;
  if (FT_Init_FreeType(&lib) || FT_New_Face(lib, fontPath, 0, &face)) return false;
  FT_Set_Pixel_Sizes(face, 0, FT_UInt(pixelSize));
  out.coverage.assign(std::size_t(kWidth) * kHeight, 0);
  // Measure, with wide letter spacing, then draw centred.
  const float spacing = pixelSize * 0.18f;
  float width = 0;
  for (const char* c = text; *c; ++c) {
    FT_Load_Char(face, FT_ULong(*c), FT_LOAD_DEFAULT);
    width += float(face->glyph->advance.x) / 64.0f + (c[1] ? spacing : 0);
  }
  float pen = std::round((kWidth - width) / 2);
  for (const char* c = text; *c; ++c) {
    FT_Load_Char(face, FT_ULong(*c), FT_LOAD_RENDER);
    const FT_GlyphSlot g = face->glyph;
    for (unsigned row = 0; row < g->bitmap.rows; ++row)
      for (unsigned col = 0; col < g->bitmap.width; ++col) {
        int x = int(pen) + g->bitmap_left + int(col), y = int(baseline) - g->bitmap_top + int(row);
        if (x < 0 || y < 0 || x >= kWidth || y >= kHeight) continue;
        out.coverage[std::size_t(y) * kWidth + std::size_t(x)] =
            std::max(out.coverage[std::size_t(y) * kWidth + std::size_t(x)],
                     g->bitmap.buffer[row * unsigned(g->bitmap.pitch) + col] / 255.0f);
      }
    pen += float(g->advance.x) / 64.0f + spacing;
  }
  FT_Done_Face(face);
  FT_Done_FreeType(lib);
  return true;
}

Rgb Pixel(int x, int y, float t, const Glyphs& title) {
  // Dusk: deep indigo at the top to a warm violet at the bottom.
  float v = float(y) / kHeight;
  Rgb c{0.07f + 0.13f * v, 0.08f + 0.05f * v, 0.16f + 0.10f * v};
  float grow = Smooth(0.2f, 1.2f, t);
  // A warm glow behind the keyhole.
  float glow = std::exp(-std::pow(std::hypot(x - kWidth / 2.0f, y - 170.0f) / (70 + 60 * grow), 2.0f)) * 0.55f * grow;
  c.r += glow * 0.95f, c.g += glow * 0.62f, c.b += glow * 0.30f;
  float d = Keyhole(float(x) + 0.5f, float(y) + 0.5f);
  float inside = std::clamp(0.5f - d, 0.0f, 1.0f) * grow;
  Rgb amber{0.98f, 0.74f, 0.36f};
  c.r += (amber.r - c.r) * inside, c.g += (amber.g - c.g) * inside, c.b += (amber.b - c.b) * inside;
  float text = title.coverage[std::size_t(y) * kWidth + std::size_t(x)] * Smooth(0.7f, 1.4f, t);
  c.r += (0.96f - c.r) * text, c.g += (0.94f - c.g) * text, c.b += (0.90f - c.b) * text;
  // Fade from and to black.
  float fade = Smooth(0.0f, 0.5f, t) * (1 - Smooth(2.0f, 2.5f, t));
  return {c.r * fade, c.g * fade, c.b * fade};
}

unsigned char Byte(float v) {
  return (unsigned char)std::clamp(int(std::lround(v)), 0, 255);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s FONT.ttf OUTPUT.ogv\n", argv[0]);
    return 2;
  }
  Glyphs title;
  if (!DrawTitle(argv[1], "VELORIN", 58, 300, title)) {
    std::fprintf(stderr, "%s: cannot read the font\n", argv[1]);
    return 1;
  }
  FILE* out = std::fopen(argv[2], "wb");
  if (!out) {
    std::fprintf(stderr, "%s: cannot be written\n", argv[2]);
    return 1;
  }

  th_info info;
  th_info_init(&info);
  info.frame_width = kWidth;
  info.frame_height = kFrameHeight;
  info.pic_width = kWidth;
  info.pic_height = kHeight;
  info.pic_x = 0;
  info.pic_y = 0;
  info.fps_numerator = kFps;
  info.fps_denominator = 1;
  info.aspect_numerator = 1;
  info.aspect_denominator = 1;
  info.colorspace = TH_CS_UNSPECIFIED;
  info.pixel_fmt = TH_PF_420;
  info.target_bitrate = 0;
  info.quality = 44;
  info.keyframe_granule_shift = 6;
  th_enc_ctx* enc = th_encode_alloc(&info);
  th_info_clear(&info);
  if (!enc) {
    std::fprintf(stderr, "the Theora encoder refused the settings\n");
    return 1;
  }

  ogg_stream_state stream;
  ogg_stream_init(&stream, 0x5e10a1);  // a fixed serial keeps the file identical between runs
  ogg_page page;
  ogg_packet packet;
  auto writePage = [&](const ogg_page& p) {
    std::fwrite(p.header, 1, size_t(p.header_len), out);
    std::fwrite(p.body, 1, size_t(p.body_len), out);
  };
  th_comment comment;
  th_comment_init(&comment);
  bool first = true;
  while (th_encode_flushheader(enc, &comment, &packet) > 0) {
    ogg_stream_packetin(&stream, &packet);
    if (first) {  // the first header page holds only the first header
      while (ogg_stream_flush(&stream, &page)) writePage(page);
      first = false;
    }
  }
  while (ogg_stream_flush(&stream, &page)) writePage(page);
  th_comment_clear(&comment);

  const int cw = kWidth / 2, ch = kFrameHeight / 2;
  std::vector<unsigned char> Y(std::size_t(kWidth) * kFrameHeight, 16), U(std::size_t(cw) * ch, 128),
      V(std::size_t(cw) * ch, 128);
  std::vector<Rgb> rgb(std::size_t(kWidth) * kHeight);
  for (int f = 0; f < kFrames; ++f) {
    float t = float(f) / kFps;
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) rgb[std::size_t(y) * kWidth + std::size_t(x)] = Pixel(x, y, t, title);
    // BT.601 with video levels; chroma from each 2x2 block's average.
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) {
        const Rgb& p = rgb[std::size_t(y) * kWidth + std::size_t(x)];
        Y[std::size_t(y) * kWidth + std::size_t(x)] = Byte(16 + 255 * (0.257f * p.r + 0.504f * p.g + 0.098f * p.b));
      }
    for (int y = 0; y < kHeight / 2; ++y)
      for (int x = 0; x < cw; ++x) {
        Rgb a{0, 0, 0};
        for (int dy = 0; dy < 2; ++dy)
          for (int dx = 0; dx < 2; ++dx) {
            const Rgb& p = rgb[std::size_t(2 * y + dy) * kWidth + std::size_t(2 * x + dx)];
            a.r += p.r / 4, a.g += p.g / 4, a.b += p.b / 4;
          }
        U[std::size_t(y) * cw + std::size_t(x)] = Byte(128 + 255 * (-0.148f * a.r - 0.291f * a.g + 0.439f * a.b));
        V[std::size_t(y) * cw + std::size_t(x)] = Byte(128 + 255 * (0.439f * a.r - 0.368f * a.g - 0.071f * a.b));
      }
    th_ycbcr_buffer planes;
    planes[0] = {kWidth, kFrameHeight, kWidth, Y.data()};
    planes[1] = {cw, ch, cw, U.data()};
    planes[2] = {cw, ch, cw, V.data()};
    if (th_encode_ycbcr_in(enc, planes) != 0) {
      std::fprintf(stderr, "frame %d was refused\n", f);
      return 1;
    }
    const int last = f == kFrames - 1;
    while (th_encode_packetout(enc, last, &packet) > 0) {
      ogg_stream_packetin(&stream, &packet);
      while (ogg_stream_pageout(&stream, &page)) writePage(page);
    }
  }
  while (ogg_stream_flush(&stream, &page)) writePage(page);
  ogg_stream_clear(&stream);
  th_encode_free(enc);
  std::fclose(out);
  std::printf("wrote %s: %d frames, %dx%d at %d fps\n", argv[2], kFrames, kWidth, kHeight, kFps);
  return 0;
}
