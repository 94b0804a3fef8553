/*
 * Builds the frame-time panel as plain quads in a 2D draw list, text included. The recent frames
 * are copied into a second FrameStats, so the figures and the bars describe the same window. Sizes
 * all derive from one scale taken from the screen height, and the background goes in first so that
 * text and bars lie over it.
 */
#include "engine/render/FrameTimeOverlay.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wconversion"
#include <stb/stb_easy_font.h>
#pragma GCC diagnostic pop

namespace engine {
namespace {

// stb_easy_font's quads, scaled, as plain-colour quads.
void AddText(DrawList2D& out, float x, float y, float scale, const char* text, const Color& color) {
  // A quad is four 16-byte vertices, so this holds 1024 quads.
  std::vector<char> buffer(64 * 1024);
  char copy[256];
  // The font call takes a writable string; text past 255 characters is cut off.
  std::snprintf(copy, sizeof copy, "%s", text);
  int quads = stb_easy_font_print(0, 0, copy, nullptr, buffer.data(), int(buffer.size()));
  struct V {
    float x, y, z;
    unsigned char c[4];
  };
  const V* v = reinterpret_cast<const V*>(buffer.data());
  for (int q = 0; q < quads; ++q) {
    // Corners 0 and 2 are opposite, which is enough for an upright rectangle.
    const V* k = v + q * 4;
    out.AddQuad({x + k[0].x * scale, y + k[0].y * scale}, {x + k[2].x * scale, y + k[2].y * scale}, {0, 0}, {1, 1},
                color);
  }
}

}  // namespace

void BuildFrameTimeOverlay(const FrameStats& stats, const RenderCounters& counters, int screenWidth, int screenHeight,
                           DrawList2D& out) {
  out.Clear();
  out.sortOrder = 1 << 30;  // over every UI list
  // Scale is 1 up to 540 pixels of height, 2 at 1080 and 3 from 1620.
  const float scale = std::clamp(float(screenHeight) / 540.0f, 1.0f, 3.0f);
  const float pad = 6 * scale;
  const float graphW = float(FrameStats::kRecent) * 1.5f * scale, graphH = 40 * scale;
  const float lineH = 12 * scale;
  const float panelW = std::max(graphW, 150 * scale) + 2 * pad;
  const float panelH = pad * 3 + lineH * 3 + graphH;
  // At scale 1 the panel is 192 by 94 and needs a screen of 208 by 110. On a smaller one the list
  // stays empty, as it was cleared above.
  if (panelW + 16 * scale > float(screenWidth) || panelH + 16 * scale > float(screenHeight)) return;
  // The top right corner: the HUD keeps its controls out of it.
  const float x0 = float(screenWidth) - panelW - 8 * scale, y0 = 8 * scale;
  out.AddQuad({x0, y0}, {x0 + panelW, y0 + panelH}, {0, 0}, {1, 1}, Color(0.05f, 0.05f, 0.09f, 0.72f));

  std::vector<float> recent = stats.Recent();
  FrameStats window;
  for (float s : recent) window.Add(s);
  // With 120 frames the 99th percentile is rank 119, the second slowest frame.
  float median = window.Median() * 1000, p99 = window.Percentile(99) * 1000;
  char line[128];
  const Color text(0.92f, 0.92f, 0.96f, 1);
  std::snprintf(line, sizeof line, "%.1f ms  %.0f fps", median, median > 0 ? 1000 / median : 0.0f);
  AddText(out, x0 + pad, y0 + pad, scale * 1.25f, line, text);
  std::snprintf(line, sizeof line, "p99 %.1f ms", p99);
  AddText(out, x0 + pad, y0 + pad + lineH * 1.2f, scale, line, text);
  std::snprintf(line, sizeof line, "%d draws  %d objects  %d particles", counters.drawCalls, counters.instances,
                counters.particles);
  AddText(out, x0 + pad, y0 + pad + lineH * 2.1f, scale, line, Color(0.7f, 0.7f, 0.8f, 1));

  const float gx = x0 + pad, gy = y0 + panelH - pad;  // graph bottom left
  const float full = 1000.0f / 30.0f;                 // the graph's top: 33 ms
  float bw = 1.5f * scale;
  for (std::size_t i = 0; i < recent.size(); ++i) {
    float ms = recent[i] * 1000;
    float h = std::min(ms / full, 1.0f) * graphH;
    // The half millisecond of slack keeps a steady 60 fps green: up to about 17.2 ms is green, up
    // to 33.3 amber, and slower red.
    Color c = ms <= 1000.0f / 60.0f + 0.5f ? Color(0.45f, 0.85f, 0.55f, 0.9f)
              : ms <= full                 ? Color(0.95f, 0.75f, 0.35f, 0.9f)
                                           : Color(0.95f, 0.4f, 0.4f, 0.9f);
    float x = gx + float(i) * bw;
    out.AddQuad({x, gy - h}, {x + bw * 0.8f, gy}, {0, 0}, {1, 1}, c);
  }
  // 16.7 of 33.3 ms puts this line at half the graph's height.
  float y60 = gy - (1000.0f / 60.0f) / full * graphH;
  out.AddQuad({gx, y60}, {gx + graphW, y60 + std::max(1.0f, scale * 0.5f)}, {0, 0}, {1, 1}, Color(1, 1, 1, 0.45f));
}

}  // namespace engine
