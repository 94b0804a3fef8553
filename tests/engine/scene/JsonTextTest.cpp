/*
 * Holds the engine's JSON reader to the plain parser: the same documents for good texts, the same
 * verdict and message for broken ones, and faults of its own for repeated keys and for nesting
 * beyond 64 levels. Small builders make texts with many keys or deep brackets, and FaultsOf
 * collects the messages of a text that must be refused. ReadTextFile is tested apart, on real
 * files in a temporary folder.
 */
#include "engine/scene/JsonText.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace engine::testing {
namespace {

// Keys(2) gives {"k0": 0, "k1": 1, "last": [1, {"a": {}}]}. The extra text goes in before "last"
// and must bring its own trailing comma.
std::string Keys(int n, const std::string& extra = "") {
  std::string text = "{";
  for (int i = 0; i < n; ++i) text += "\"k" + std::to_string(i) + "\": " + std::to_string(i) + ", ";
  return text + extra + "\"last\": [1, {\"a\": {}}]}";
}

// Nested(2, "1") gives [[1]]. With 63 brackets around an object the depth is 64, the deepest
// allowed.
std::string Nested(int depth, const std::string& inner = "") {
  return std::string(std::size_t(depth), '[') + inner + std::string(std::size_t(depth), ']');
}

std::vector<std::string> FaultsOf(const std::string& text) {
  FaultList faults("f.json");
  EXPECT_FALSE(ParseJson(text, faults)) << text;
  std::vector<std::string> out;
  for (const Fault& f : faults.faults()) out.push_back(f.message);
  return out;
}

TEST(ParseJson, BuildsTheSameDocumentAsThePlainParserKeysInOrder) {
  const std::vector<std::string> texts = {
      R"({"z": 1, "a": [true, false, null], "m": {"y": -2, "b": 1.5e3, "u": 18446744073709551615}})",
      R"([{}, [], "\u00e9\n", {"k": [[{"deep": {"er": [0.1]}}]]}])",
      "42",
      "\"only\"",
      "\n\t {\r\n  \"a b\" :  \"c \\\"  d\\\\\" , \"e\":[ 1 ,\n -2.5e-3 , true ,null ] }\n\n",
      "\xEF\xBB\xBF{\"bom\": 1}",
      Keys(40),
      Nested(63, "{\"x\": 1}"),
  };
  for (const std::string& text : texts) {
    FaultList faults("f.json");
    const std::optional<Json> doc = ParseJson(text, faults);
    ASSERT_TRUE(doc) << text << ": " << (faults.empty() ? "" : faults.faults()[0].message);
    EXPECT_TRUE(faults.empty()) << text;
    const Json plain = Json::parse(text);
    EXPECT_EQ(*doc, plain) << text;
    // The dumped texts also compare the order of the keys and the way numbers are written.
    EXPECT_EQ(doc->dump(), plain.dump()) << text;
  }
}

TEST(ParseJson, BlanksBetweenTokensNeverMakeABrokenTextParse) {
  for (const std::string text : {"[1 2]", "[- 1]", "[1 .5]", "[true false]", "[tr ue]", "[\"a\" \"b\"]", "{\"a\" 1}",
                                 "[1,\n]", " \xEF\xBB\xBF{}", "{\"a\": \"line\nbreak\"}", "[1]  x", "  "}) {
    FaultList faults("f.json");
    // The plain parser is the judge, so the list need not say which texts are broken.
    EXPECT_EQ(ParseJson(text, faults).has_value(), Json::accept(text)) << text;
    if (!Json::accept(text)) {
      ASSERT_EQ(faults.size(), 1u) << text;
      std::string plain;
      try {
        plain = Json::parse(text).dump();
      } catch (const Json::parse_error& e) {
        plain = e.what();
      }
      // The library's message starts with its error id in square brackets; the text after "] " is
      // what the fault must repeat.
      EXPECT_EQ(faults.faults()[0].message, "not valid JSON: " + plain.substr(plain.find("] ") + 2)) << text;
    }
  }
}

// A repeated key is legal for the plain parser but a fault here, looked for within one object at a
// time. The objects of different sizes put the repeat early and late among many keys. Where a text
// is too deep, that is the sole fault reported, whatever else is wrong before or after.
TEST(ParseJson, RepeatedKeysAndDepthAreFaults) {
  const std::string twice = "the key \"k3\" appears twice in one object";
  struct Case {
    std::string name, text;
    std::vector<std::string> faults;
  };
  const std::vector<Case> cases = {
      {"repeat in a small object", R"({"a": {"k3": 1, "b": 2, "k3": 3}})", {twice}},
      {"repeat in a large object", Keys(30, "\"k3\": 0, "), {twice}},
      {"repeat as the object grows large", Keys(16, "\"k3\": 0, "), {twice}},
      {"the same key in two objects is no repeat", R"([{"k3": 1}, {"k3": 2, "x": {"k3": 3}}])", {}},
      {"every repeat is listed",
       R"([{"a": 1, "a": 2}, {"b": 1, "b": 2}])",
       {"the key \"a\" appears twice in one object", "the key \"b\" appears twice in one object"}},
      {"too deep", Nested(65), {"the JSON is nested deeper than 64 levels"}},
      {"too deep wins over a repeat",
       "[{\"a\": 1, \"a\": 2}, " + Nested(70) + "]",
       {"the JSON is nested deeper than 64 levels"}},
      {"too deep wins over a later syntax error", Nested(70) + "]]", {"the JSON is nested deeper than 64 levels"}},
      {"too deep wins over an earlier syntax error",
       "[1, }, " + Nested(70),
       {"the JSON is nested deeper than 64 levels"}},
  };
  for (const Case& c : cases) {
    // No expected faults means that the text must parse, which FaultsOf would count as a failure.
    if (c.faults.empty()) {
      FaultList faults("f.json");
      EXPECT_TRUE(ParseJson(c.text, faults)) << c.name;
      EXPECT_TRUE(faults.empty()) << c.name;
      continue;
    }
    EXPECT_EQ(FaultsOf(c.text), c.faults) << c.name;
  }
}

TEST(ParseJson, ARepeatBeforeASyntaxErrorIsReportedWithIt) {
  const std::vector<std::string> faults = FaultsOf(R"({"a": 1, "a": 2, })");
  ASSERT_EQ(faults.size(), 2u);
  EXPECT_EQ(faults[0], "the key \"a\" appears twice in one object");
  // A search backwards from position 0 can match only at the start, so this is a test for a
  // prefix. Column 18 is the closing brace after the comma.
  EXPECT_EQ(
      faults[1].rfind("not valid JSON: parse error at line 1, column 18: syntax error while parsing object key", 0), 0u)
      << faults[1];
  // The text has 5 characters, so column 6 is its end. In the next one column 4 is the second
  // opening brace.
  EXPECT_EQ(FaultsOf("[1, 2")[0].rfind("not valid JSON: parse error at line 1, column 6: ", 0), 0u);
  EXPECT_EQ(FaultsOf("{} {}")[0].rfind("not valid JSON: parse error at line 1, column 4: ", 0), 0u);
}

TEST(ReadTextFile, ReadsTheWholeFileOrSaysWhyNot) {
  const std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) / "velorin_read_text";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir / "folder");
  std::string big(300000, 'x');
  big[0] = '\0';  // bytes as they are, a NUL included
  big.back() = '\n';
  for (const std::string& content : {std::string(), std::string("{}"), big}) {
    std::ofstream(dir / "f.json", std::ios::binary) << content;
    // Starts out filled, so that the empty file proves that old content is replaced and not added
    // to.
    std::string text = "old", error;
    ASSERT_TRUE(ReadTextFile((dir / "f.json").string(), text, error)) << error;
    EXPECT_EQ(text, content);
  }
  std::string text, error;
  EXPECT_FALSE(ReadTextFile((dir / "none.json").string(), text, error));
  EXPECT_EQ(error, "the file does not exist");
  EXPECT_FALSE(ReadTextFile((dir / "folder").string(), text, error));
  EXPECT_EQ(error, "not a regular file");
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace engine::testing
