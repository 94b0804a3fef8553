// What the settings file may hold: bad single values, numbers of either
// kind, values refused when set, and floats written as short as they read.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "SettingsFixture.h"
#include "engine/core/Random.h"
#include "engine/core/SettingsFormat.h"
#include "engine/core/SettingsStore.h"

namespace engine::testing {
namespace {

using SettingsValues = SettingsFixture;

TEST_F(SettingsValues, OneBadValueIsNamedAndLeftOutWhileEveryGoodOneIsKept) {
  struct Case {
    const char* bad;  // the JSON of "music_volume"
    const char* why;
  };
  // 1e39 lies beyond the largest float, about 3.4e38, and 3000000000 beyond the largest 32-bit
  // int, 2147483647. Each "why" is a piece of text that the warning must contain.
  const Case cases[] = {
      {"null", "null"},
      {"1e39", "too large"},
      {"-1e39", "too large"},
      {"[0.5]", "array"},
      {"{\"v\": 1}", "object"},
      {"true", "boolean"},
      {"3000000000", "integer range"},
      {"-3000000000", "integer range"},
  };
  for (const Case& c : cases) {
    warnings.clear();
    WriteRaw(std::string(R"({"format": 1, "values": {"language": "Spanish", "sound_volume": 0.25, "music_volume": )") +
             c.bad + "}}");
    {
      SettingsStore s(path);
      EXPECT_TRUE(s.damagedCopy().empty()) << c.bad << ": the file is not set aside";
      EXPECT_EQ(s.GetString("language"), "Spanish") << c.bad;
      EXPECT_FLOAT_EQ(s.GetFloat("sound_volume", 1), 0.25f) << c.bad;
      EXPECT_FALSE(s.HasKey("music_volume")) << c.bad;
      EXPECT_FLOAT_EQ(s.GetFloat("music_volume", 0.5f), 0.5f) << c.bad << ": the bad one reads as its default";
      ASSERT_EQ(warnings.size(), 1u) << c.bad;
      EXPECT_NE(warnings[0].find("\"music_volume\""), std::string::npos) << warnings[0];
      EXPECT_NE(warnings[0].find(c.why), std::string::npos) << warnings[0];
      // An unrelated change makes the store write the file again, to prove that the good values
      // survive a save made after a bad one was left out.
      s.SetInt("selected_gamemode", 2);
      ASSERT_TRUE(s.Save());
    }
    SettingsStore again(path);
    EXPECT_EQ(again.GetString("language"), "Spanish") << c.bad << ": still there after a save";
    EXPECT_EQ(again.GetInt("selected_gamemode"), 2);
    // Only the first case has null in its input, and there the check proves that the bad entry is
    // not copied into the rewritten file.
    EXPECT_EQ(ReadRaw(path).find("null"), std::string::npos) << ReadRaw(path);
  }
}

TEST_F(SettingsValues, IntegersAndFloatsBothReadAsNumbers) {
  WriteRaw(R"({"format": 1, "values": {"music_volume": 1, "sound_volume": 0, "sensibility": 0.75,
             "graphics_quality": 2.0, "half": 2.5, "language": "French"}})");
  SettingsStore s(path);
  struct Case {
    const char* key;
    float asFloat;
    int asInt;  // -1: the default
  };
  // A number reads as an int only if it is whole: 2.0 gives 2, while 0.75 and 2.5 give the default
  // -1 and are not rounded.
  const Case cases[] = {
      {"music_volume", 1.0f, 1},     {"sound_volume", 0.0f, 0}, {"sensibility", 0.75f, -1},
      {"graphics_quality", 2.0f, 2}, {"half", 2.5f, -1},
  };
  for (const Case& c : cases) {
    EXPECT_FLOAT_EQ(s.GetFloat(c.key, 0.5f), c.asFloat) << c.key;
    EXPECT_EQ(s.GetInt(c.key, -1), c.asInt) << c.key;
  }
  // Cleared so that only the reads below are counted: three reads of the wrong type over two keys
  // must give two warnings.
  warnings.clear();
  EXPECT_FLOAT_EQ(s.GetFloat("language", 0.5f), 0.5f);
  EXPECT_FLOAT_EQ(s.GetFloat("language", 0.5f), 0.5f);
  EXPECT_EQ(s.GetString("music_volume", "x"), "x");
  ASSERT_EQ(warnings.size(), 2u) << "one warning per key of the wrong type, not one per read";
  EXPECT_NE(warnings[0].find("\"language\" holds a string where a number is asked for"), std::string::npos)
      << warnings[0];
  EXPECT_NE(warnings[1].find("\"music_volume\" holds a number where a string is asked for"), std::string::npos)
      << warnings[1];
}

TEST_F(SettingsValues, PeekShowsEachValueAsStoredWithoutAWarning) {
  WriteRaw(R"({"format": 1, "values": {"selected_gamemode": 2, "sensibility": 0.75, "language": "French"}})");
  SettingsStore s(path);
  warnings.clear();
  EXPECT_EQ(s.Peek("selected_gamemode"), SettingsStore::Value(2));
  EXPECT_EQ(s.Peek("sensibility"), SettingsStore::Value(0.75f));
  EXPECT_EQ(s.Peek("language"), SettingsStore::Value(std::string("French")));
  // A missing key gives an empty optional and not a default, so a caller can tell absent from
  // stored.
  EXPECT_FALSE(s.Peek("missing").has_value());
  EXPECT_TRUE(warnings.empty()) << warnings.front();
}

TEST_F(SettingsValues, AFloatThatCannotBeStoredIsRefusedAndTheOldValueStays) {
  SettingsStore s(path);
  // A good value goes in first, so that the refusals below have something they could wrongly
  // overwrite.
  s.SetFloat("music_volume", 0.3f);
  for (float bad : {std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                    std::numeric_limits<float>::quiet_NaN()}) {
    warnings.clear();
    s.SetFloat("music_volume", bad);
    s.SetFloat("never_set", bad);
    EXPECT_FLOAT_EQ(s.GetFloat("music_volume"), 0.3f) << bad;
    EXPECT_FALSE(s.HasKey("never_set")) << bad;
    // Refusals are reported on each call: two per round, although the same two keys come back
    // every time. Reads of the wrong type, by contrast, warn once per key.
    EXPECT_EQ(warnings.size(), 2u) << bad;
  }
  // JSON has no way to write infinity or NaN, so reopening the saved file without a damaged copy
  // confirms that none got into it.
  ASSERT_TRUE(s.Save());
  SettingsStore again(path);
  EXPECT_TRUE(again.damagedCopy().empty());
  EXPECT_FLOAT_EQ(again.GetFloat("music_volume"), 0.3f);
}

TEST_F(SettingsValues, ValuesThatWouldTakeTheFilePastItsLimitAreRefused) {
  SettingsStore s(path);
  // One value of 600 KB fits under the 1 MB limit, but two come to 1,228,800 bytes and do not. The
  // second is therefore refused until the first has been replaced by a short one.
  s.SetString("hints_data", std::string(600 * 1024, 'h'));
  warnings.clear();
  s.SetString("second", std::string(600 * 1024, 's'));
  EXPECT_FALSE(s.HasKey("second"));
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("\"second\" not stored"), std::string::npos) << warnings[0];
  s.SetString("hints_data", "short");  // replacing a value frees its room
  s.SetString("second", std::string(600 * 1024, 's'));
  EXPECT_TRUE(s.HasKey("second"));
  ASSERT_TRUE(s.Save());
  SettingsStore again(path);
  EXPECT_TRUE(again.damagedCopy().empty()) << "what was stored fits the limit it is read with";
  EXPECT_EQ(again.GetString("hints_data"), "short");
}

TEST(SettingsFloatText, IsTheShortestTextThatReadsBackAsTheSameFloat) {
  struct Case {
    float value;
    const char* text;
  };
  // Whole values keep their ".0", because a bare 1 in the file would be read back as an int and
  // the type would be lost.
  const Case cases[] = {{0.3f, "0.3"},
                        {0.5f, "0.5"},
                        {1.0f, "1.0"},
                        {0.0f, "0.0"},
                        {-2.0f, "-2.0"},
                        {1e-7f, "1e-07"},
                        {3.4028235e38f, "3.4028235e+38"},
                        {16777216.0f, "16777216.0"}};
  for (const Case& c : cases) EXPECT_EQ(FloatText(c.value), c.text);
  Random random(7);
  for (int i = 0; i < 20000; ++i) {
    // Builds a full 32-bit pattern from two draws, since the int range used for one draw covers
    // only 30 bits. The first fills the upper 30 bits and the second, 0 to 3, the lowest two:
    // draws of 1 and 3 give 1 * 4 + 3 = 7.
    std::uint32_t bits = std::uint32_t(random.Range(0, 1 << 30)) << 2 | std::uint32_t(random.Range(0, 4));
    float f;
    // Copying the bytes reinterprets the pattern as a float without breaking the aliasing rules,
    // as a pointer cast would.
    std::memcpy(&f, &bits, sizeof f);
    // Some patterns are infinities or NaNs, which the store refuses and which have no text to read
    // back.
    if (!std::isfinite(f)) continue;
    std::string text = SerializeSettings({{"v", f}});
    auto back = ParseSettings(text, nullptr, nullptr);
    ASSERT_TRUE(back) << text;
    ASSERT_TRUE(std::holds_alternative<float>(back->at("v"))) << text;
    // The comparison is exact, with no tolerance, because the text must give back the very same
    // float. It goes by value, so -0.0 and 0.0 count as equal.
    ASSERT_EQ(std::get<float>(back->at("v")), f) << text;
  }
}

}  // namespace
}  // namespace engine::testing
