/*
 * Converts colours to and from hex text and blends them, clamping the blend factor to [0, 1].
 */
#include "engine/core/Color.h"

#include <algorithm>
#include <cstdio>

namespace engine {

static int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool Color::FromHex(const std::string& text, Color& out) {
  if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return false;
  std::uint8_t v[4] = {0, 0, 0, 255};
  // For "#ff8000", i = 0, 2, 4 fill v[0..2] with 255, 128, 0, and the loop ends with alpha still
  // 255. out is written only once every digit has parsed.
  for (std::size_t i = 0; i + 1 < text.size(); i += 2) {
    int hi = HexDigit(text[i + 1]);
    int lo = i + 2 < text.size() ? HexDigit(text[i + 2]) : -1;
    if (hi < 0 || lo < 0) return false;
    v[i / 2] = std::uint8_t(hi * 16 + lo);
  }
  out = FromBytes(v[0], v[1], v[2], v[3]);
  return true;
}

std::string Color::ToHex() const {
  // Adding 0.5 rounds to nearest: 0.5 becomes 128, written as 80.
  auto byte = [](float f) { return int(std::clamp(f, 0.0f, 1.0f) * 255.0f + 0.5f); };
  char buf[16];
  std::snprintf(buf, sizeof buf, "#%02x%02x%02x%02x", byte(r), byte(g), byte(b), byte(a));
  return buf;
}

Color Color::Lerp(const Color& x, const Color& y, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
}

}  // namespace engine
