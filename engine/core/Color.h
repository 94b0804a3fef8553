#pragma once
// Colours as linear floats in [0, 1] with alpha.

#include <cstdint>
#include <string>

namespace engine {

struct Color {
  float r = 1, g = 1, b = 1, a = 1;

  constexpr Color() = default;
  constexpr Color(float red, float green, float blue, float alpha = 1) : r(red), g(green), b(blue), a(alpha) {}
  // From 8-bit channels, as colour pickers give them.
  static constexpr Color FromBytes(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a = 255) {
    return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
  }
  // "#rrggbb" or "#rrggbbaa"; false when the text is not one of those.
  static bool FromHex(const std::string& text, Color& out);
  std::string ToHex() const;

  static Color Lerp(const Color& a, const Color& b, float t);
  bool operator==(const Color& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }

  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }
};

}  // namespace engine
