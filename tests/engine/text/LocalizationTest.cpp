/*
 * Checks the lookup of translated texts and the choice of language. The lookup tests share a small
 * CSV table loaded in SetUp and judge both the returned text and the warnings the fixture
 * collects. The locale tests need no engine: one maps locale names to languages, the other builds
 * new Localization objects while the environment variables are changed for the length of the test.
 */
#include "engine/text/Localization.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include "../core/EngineFixture.h"

namespace engine {
namespace {

// The first row names the languages, the first column holds the keys. Cells come both quoted and
// bare, and only_english leaves Spanish and Russian empty. The Russian text is split over two
// literals that the compiler joins, so it is still one row.
constexpr const char* kTerms =
    "Key,English,Spanish,Russian\n"
    "menu_play,Play,Jugar,Играть\n"
    "message_nextturn,\"Next shift: {0}. Then {0} again.\",\"Turno: {0}. Luego {0} otra vez.\",Смена: {0}. Потом снова "
    "{0}.\n"
    "only_english,Only English,,\n";

class LocalizationTest : public testing::EngineTest {
 protected:
  // The base class goes first because Get needs the engine. The language is set outright so that
  // the tests do not depend on the system locale, and the warnings are cleared so that each test
  // counts only its own.
  void SetUp() override {
    EngineTest::SetUp();
    loc = &Localization::Get(*engine);
    ASSERT_TRUE(loc->LoadTermsFromText(kTerms, "terms.csv"));
    loc->SetCurrentLanguage("English");
    warnings.clear();
  }
  // Borrowed from Get and not deleted here.
  Localization* loc = nullptr;
};

TEST_F(LocalizationTest, TranslatesInTheCurrentLanguage) {
  EXPECT_EQ(loc->Translate("menu_play"), "Play");
  loc->SetCurrentLanguage("Russian");
  EXPECT_EQ(loc->currentLanguage(), "Russian");
  EXPECT_EQ(loc->Translate("menu_play"), "Играть");
  // The name has to replace both {0} marks, not just the first.
  EXPECT_EQ(loc->TranslateWithReplace("message_nextturn", "Marta"), "Смена: Marta. Потом снова Marta.");
  EXPECT_TRUE(warnings.empty());
}

TEST_F(LocalizationTest, AMissingKeyShowsTheKeyAndWarnsOncePerKey) {
  EXPECT_EQ(loc->Translate("no_such_key"), "no_such_key");
  EXPECT_EQ(loc->Translate("no_such_key"), "no_such_key");
  // Two lookups of one key leave one warning; the different key below adds its own, which makes
  // two.
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("no term 'no_such_key' in terms.csv"), std::string::npos) << warnings[0];
  EXPECT_EQ(loc->Translate("other_missing"), "other_missing");
  EXPECT_EQ(warnings.size(), 2u);
  // The replacing variant falls back to the key as well.
  EXPECT_EQ(loc->TranslateWithReplace("third_missing {0}", "x"), "third_missing x");
}

TEST_F(LocalizationTest, AnEmptyCellFallsBackToEnglishWithOneWarning) {
  loc->SetCurrentLanguage("Spanish");
  // The Spanish cell is empty, so the text comes from the English column.
  EXPECT_EQ(loc->Translate("only_english"), "Only English");
  EXPECT_EQ(loc->Translate("only_english"), "Only English");
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("no Spanish text"), std::string::npos) << warnings[0];
}

// A miss returns false and does not touch out, so a caller can put its own fallback there
// beforehand.
TEST_F(LocalizationTest, TryTranslateReportsWithoutWarning) {
  std::string out = "untouched";
  EXPECT_FALSE(loc->TryTranslate("no_such_key", out));
  EXPECT_EQ(out, "untouched");
  loc->SetCurrentLanguage("Spanish");
  EXPECT_TRUE(loc->TryTranslate("menu_play", out));
  EXPECT_EQ(out, "Jugar");
  EXPECT_TRUE(warnings.empty());
}

// Four calls, one event. Choosing the current language again succeeds without an event, and the
// two refused names change nothing but leave a warning each. German is accepted although the
// loaded table has no German column.
TEST_F(LocalizationTest, LanguageChangedFiresOnlyOnARealChange) {
  std::vector<std::string> heard;
  loc->languageChanged.AddListener([&](const std::string& name) { heard.push_back(name); });
  EXPECT_TRUE(loc->SetCurrentLanguage("English"));  // already
  EXPECT_TRUE(loc->SetCurrentLanguage("German"));
  EXPECT_FALSE(loc->SetCurrentLanguage("Klingon"));
  EXPECT_FALSE(loc->SetCurrentLanguage("german"));  // names are exact
  EXPECT_EQ(heard, (std::vector<std::string>{"German"}));
  EXPECT_EQ(loc->currentLanguage(), "German");
  EXPECT_EQ(warnings.size(), 2u);
}

// The language code at the front decides, whatever territory, encoding or modifier follows:
// fr_CA@euro gives French. An empty result means no match, as for it_IT, which is not one of the
// seven.
TEST(LocalizationLocale, MapsPosixLocalesToTheSevenLanguages) {
  const std::pair<const char*, const char*> cases[] = {{"en_GB.UTF-8", "English"},
                                                       {"es_ES.UTF-8", "Spanish"},
                                                       {"ru_RU.UTF-8", "Russian"},
                                                       {"pt_BR", "Portuguese"},
                                                       {"de", "German"},
                                                       {"zh_CN.UTF-8", "Chinese"},
                                                       {"fr_CA@euro", "French"},
                                                       {"C", ""},
                                                       {"POSIX", ""},
                                                       {"it_IT.UTF-8", ""},
                                                       {"", ""}};
  for (auto [locale, language] : cases) EXPECT_EQ(Localization::LanguageOfLocale(locale), language) << locale;
}

// Sets environment variables for one test and puts the old values back.
class ScopedEnv {
 public:
  // Saves the old value only at the first change of a name. The test below sets LC_ALL four times,
  // and what comes back must be the value from before all of them. A null value removes the
  // variable.
  void Set(const char* name, const char* value) {
    if (!saved_.count(name)) {
      const char* old = std::getenv(name);
      // The text is copied because setenv may invalidate the pointer from getenv. An empty
      // optional means the variable was not set, which is different from being set to an empty
      // text.
      saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
    }
    if (value)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }
  ~ScopedEnv() {
    for (auto& [name, value] : saved_) {
      if (value)
        setenv(name.c_str(), value->c_str(), 1);
      else
        unsetenv(name.c_str());
    }
  }

 private:
  std::map<std::string, std::optional<std::string>> saved_;
};

TEST(LocalizationLocale, FirstStartFollowsTheSystemLocaleElseEnglish) {
  ScopedEnv env;
  // LC_ALL outranks the other two, so a value from the machine running the test has to go before
  // they can be checked.
  env.Set("LC_ALL", nullptr);
  env.Set("LC_MESSAGES", "fr_FR.UTF-8");
  env.Set("LANG", "ru_RU.UTF-8");
  EXPECT_EQ(Localization().currentLanguage(), "French");  // LC_MESSAGES before LANG
  env.Set("LC_ALL", "zh_CN.UTF-8");
  EXPECT_EQ(Localization().currentLanguage(), "Chinese");  // LC_ALL first
  // LC_MESSAGES still says French here. The unsupported LC_ALL decides alone and leads to English,
  // without falling through to the next variable.
  env.Set("LC_ALL", "ja_JP.UTF-8");
  EXPECT_EQ(Localization().currentLanguage(), "English");
  env.Set("LC_ALL", nullptr);
  env.Set("LC_MESSAGES", nullptr);
  env.Set("LANG", nullptr);
  EXPECT_EQ(Localization().currentLanguage(), "English");
}

}  // namespace
}  // namespace engine
