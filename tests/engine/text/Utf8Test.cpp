/*
 * Checks UTF-8 decoding on valid text and on malformed bytes, then encoding by a round trip. The
 * malformed cases fix one rule: every byte that cannot be decoded yields its own replacement
 * character, and decoding resumes at the next byte.
 */
#include "engine/text/Utf8.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

struct DecodeCase {
  const char* name;
  std::string bytes;
  std::u32string expected;
};

class Utf8DecodeTest : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(Utf8DecodeTest, DecodesOrReplacesEachBadByte) {
  EXPECT_EQ(utf8::Decode(GetParam().bytes), GetParam().expected) << GetParam().name;
}

constexpr char32_t R = utf8::kReplacement;
// The overlong case spells U+002F in two bytes, the surrogate case would be U+D800, and F4 90 80
// 80 would be U+110000, one past the limit. In the stray byte case the literal is split because
// the hex escape would otherwise take in the b.
INSTANTIATE_TEST_SUITE_P(Cases, Utf8DecodeTest,
                         ::testing::Values(DecodeCase{"ascii", "Play", U"Play"},
                                           DecodeCase{"cyrillic", "Играть", U"Играть"},
                                           DecodeCase{"chinese", "开始", U"开始"},
                                           DecodeCase{"four bytes", "\xF0\x9F\x98\x80", U"\U0001F600"},
                                           DecodeCase{"cut short at the end", "ab\xE5\xBC", {U'a', U'b', R, R}},
                                           DecodeCase{"stray continuation byte",
                                                      "a\x80"
                                                      "b",
                                                      {U'a', R, U'b'}},
                                           DecodeCase{"overlong slash", "\xC0\xAF", {R, R}},
                                           DecodeCase{"surrogate", "\xED\xA0\x80", {R, R, R}},
                                           DecodeCase{"past U+10FFFF", "\xF4\x90\x80\x80", {R, R, R, R}},
                                           DecodeCase{"invalid lead byte",
                                                      "\xFF"
                                                      "x",
                                                      {R, U'x'}}),
                         [](const auto& info) {
                           // Every character other than a letter or digit is replaced, so "past
                           // U+10FFFF" becomes past_U_10FFFF.
                           std::string n = info.param.name;
                           for (char& c : n)
                             if (!isalnum(static_cast<unsigned char>(c))) c = '_';
                           return n;
                         });

TEST(Utf8, EncodeRoundTripsEveryPlane) {
  // Holds characters of one, two, three and four encoded bytes, so each sequence length is
  // exercised.
  std::u32string text = U"Aé Ж 中 \U0001F600";
  EXPECT_EQ(utf8::Decode(utf8::Encode(text)), text);
}

}  // namespace
}  // namespace engine
