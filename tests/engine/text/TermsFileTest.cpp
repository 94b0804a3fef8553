// The shipped terms table, and the check that every key the game uses has a
// full row in it.

#include <gtest/gtest.h>

#include <regex>

#include "TermUsage.h"
#include "engine/text/Localization.h"

namespace engine {
namespace {

// Two parent_path() calls drop the last two parts of the test data path, so /r/tests/data gives
// /r. A trailing slash would use up one of the two steps and leave /r/tests.
const std::filesystem::path kRepository = std::filesystem::path(VELORIN_TEST_DATA).parent_path().parent_path();
const std::string kTermsFile = std::string(VELORIN_TEST_ASSETS) + "/localization/terms.csv";

class ShippedTerms : public ::testing::Test {
 protected:
  // Runs before each test of the fixture, so each one starts from a freshly parsed table. The
  // result and messages are only stored, which leaves the reporting to the tests.
  void SetUp() override { loaded = table.LoadFile(kTermsFile, problems); }
  TermsTable table;
  std::vector<std::string> problems;
  bool loaded = false;
};

TEST_F(ShippedTerms, LoadsWithoutProblemsWithTheSevenLanguages) {
  ASSERT_TRUE(loaded);
  for (auto& p : problems) ADD_FAILURE() << p;
  EXPECT_EQ(table.languages(), Localization::SupportedLanguages());
  EXPECT_GT(table.rows().size(), 50u);
}

// Cell i of a row belongs to language i of the table, and cell 0 is taken as the English text that
// the others are compared with.
TEST_F(ShippedTerms, EveryRowHasAllSevenTextsWithTheSamePlaceholders) {
  static const std::regex kPlaceholder(R"(\{\d+\})");
  for (auto& [key, row] : table.rows()) {
    // A multiset ignores order but keeps counts: "{1} of {0}" matches "{0} of {1}", while a text
    // using {0} twice does not match one using it once.
    std::multiset<std::string> english;
    for (auto it = std::sregex_iterator(row.cells[0].begin(), row.cells[0].end(), kPlaceholder);
         it != std::sregex_iterator(); ++it)
      english.insert(it->str());
    for (std::size_t i = 0; i < row.cells.size(); ++i) {
      const std::string& cell = row.cells[i];
      const std::string& language = table.languages()[i];
      EXPECT_FALSE(cell.empty()) << key << " has no " << language << " text (line " << row.line << ")";
      if (cell.empty()) continue;
      // front() and back() need a non-empty cell, hence the skip above. The cast matters because
      // UTF-8 bytes above 127 can be negative as char, which isspace does not accept.
      EXPECT_FALSE(isspace(static_cast<unsigned char>(cell.front())) ||
                   isspace(static_cast<unsigned char>(cell.back())))
          << key << " (" << language << ") starts or ends with a space";
      std::multiset<std::string> here;
      for (auto it = std::sregex_iterator(cell.begin(), cell.end(), kPlaceholder); it != std::sregex_iterator(); ++it)
        here.insert(it->str());
      EXPECT_EQ(here, english) << key << " (" << language << ") has other placeholders than the English text";
    }
  }
}

TEST_F(ShippedTerms, EveryKeyUsedInCodeAndDataHasAFullRow) {
  ASSERT_TRUE(loaded);
  std::vector<std::string> scanProblems;
  auto uses = testing::FindTermsInRepository(kRepository, scanProblems);
  for (auto& p : scanProblems) ADD_FAILURE() << p;
  for (const std::string& fault : testing::UsesWithoutFullRow(uses, table)) ADD_FAILURE() << fault;
}

TEST(TermUsage, FindsKeysInCallsFieldsAndDataAndReportsTheMissingOnes) {
  const char* source =
      "void Hud::Show() {\n"
      "  messages->ShowLocalizedMessage(\"message_rodnear\", 8);\n"
      "  label->SetText(Localization::current()->Translate(\"menu_play\"));\n"
      "  interactionKey = \"look\";\n"
      "  auto k = Term(\"brand_new_key\");\n"
      "  Translate(variable);  // not a literal: not a key\n"
      "}\n";
  auto uses = testing::FindTermsInSource(source, "game/ui/Hud.cpp");
  // nlohmann::json turns a braced list into an object only if every element is a pair that starts
  // with a string, so the two rules stay an array.
  nlohmann::json scene = {
      {"objects",
       {{{"name", "Cage"},
         {"components",
          {{{"type", "CageBehaviour"}, {"nameKey", "padlock"}, {"rules", {"ghost_rule1", "half_row"}}}}}}}}};
  auto data = testing::FindTermsInJson(scene, "assets/scenes/park.json");
  uses.insert(uses.end(), data.begin(), data.end());

  std::vector<std::string> keys;
  for (auto& u : uses) keys.push_back(u.key);
  EXPECT_EQ(keys, (std::vector<std::string>{"message_rodnear", "menu_play", "brand_new_key", "look", "padlock",
                                            "ghost_rule1", "half_row"}));

  TermsTable table;
  std::vector<std::string> problems;
  // brand_new_key gets no row and half_row an empty Spanish cell, one use for each kind of fault;
  // the other five keys are complete.
  table.ParseCsv(
      "Key,English,Spanish\nmessage_rodnear,a,b\nmenu_play,c,d\nlook,e,f\npadlock,g,h\nghost_rule1,i,j\n"
      "half_row,only English,\n",
      "terms.csv", problems);
  auto faults = testing::UsesWithoutFullRow(uses, table);
  ASSERT_EQ(faults.size(), 2u);
  EXPECT_EQ(faults[0], "game/ui/Hud.cpp:5: the term 'brand_new_key' has no row in the terms table");
  EXPECT_NE(faults[1].find("assets/scenes/park.json: /objects/0/components/0/rules/1: the term 'half_row' has no "
                           "Spanish text"),
            std::string::npos)
      << faults[1];
}

}  // namespace
}  // namespace engine
