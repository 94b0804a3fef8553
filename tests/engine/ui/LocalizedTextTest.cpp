/*
 * Checks that labels tied to a term show it in the current language. The fixture loads the term
 * table and selects English before any label exists; each label is an object with a Text and a
 * LocalizedText that fills it. Setting a language on the Localization notifies the labels through
 * its languageChanged event, so the tests read the new text without running a frame. Inactive,
 * untranslatable and destroyed labels are covered too.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/text/Localization.h"
#include "engine/ui/LocalizedText.h"

namespace engine::testing {
namespace {

class LocalizedLabels : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    loc = &Localization::Get(*engine);
    // A failed ASSERT in SetUp keeps the test body from running, so a table that does not load is
    // reported here and not as a string of wrong texts.
    ASSERT_TRUE(loc->LoadTerms(std::string(VELORIN_TEST_ASSETS) + "/localization/terms.csv"));
    loc->SetCurrentLanguage("English");
    canvas = MakeCanvas();
  }
  // With no parent given, the label goes directly on the canvas. The Text is added first, so it is
  // there when SetTerm is called.
  ui::LocalizedText* Label(const std::string& name, const std::string& term, Component* parent = nullptr) {
    GameObject* o = MakeRect(name, parent ? parent : canvas, 0, 0, 300, 40)->gameObject();
    o->AddComponent<ui::Text>();
    auto* l = o->AddComponent<ui::LocalizedText>();
    l->SetTerm(term);
    return l;
  }
  std::string Shown(ui::LocalizedText* l) { return l->GetComponent<ui::Text>()->text; }

  Localization* loc = nullptr;
  ui::Canvas* canvas = nullptr;
};

TEST_F(LocalizedLabels, ALanguageChangeReTranslatesEveryLabel) {
  ui::LocalizedText* play = Label("play", "menu_play");
  ui::LocalizedText* settings = Label("settings", "menu_settings");
  ui::LocalizedText* next = Label("next", "message_nextscene");
  // The term's sentence has a gap, which this fills with a word already translated: "Park" in
  // English.
  next->SetReplacement(loc->Translate("place_park"));
  ui::RectTransform* closedWindow = MakeRect("closed window", canvas, 0, 0, 10, 10);
  ui::LocalizedText* hidden = Label("hidden", "pause_continue", closedWindow);
  closedWindow->gameObject()->SetActive(false);
  EXPECT_EQ(Shown(play), "Play");
  EXPECT_EQ(Shown(next), "Next stop: Park");

  const std::tuple<const char*, const char*, const char*, const char*> languages[] = {
      {"Russian", "Играть", "Настройки", "Продолжить"},
      {"Chinese", "开始游戏", "设置", "继续"},
      {"German", "Spielen", "Einstellungen", "Weiter"},
      {"Spanish", "Jugar", "Ajustes", "Continuar"},
  };
  for (auto [language, playText, settingsText, continueText] : languages) {
    loc->SetCurrentLanguage(language);
    EXPECT_EQ(Shown(play), playText) << language;  // at once, not next frame
    EXPECT_EQ(Shown(settings), settingsText) << language;
    // A label that was inactive during the change catches up when shown.
    closedWindow->gameObject()->SetActive(true);
    EXPECT_EQ(Shown(hidden), continueText) << language;
    // Hidden again so that the next language change also finds the label inactive.
    closedWindow->gameObject()->SetActive(false);
  }
  // The park's name was translated before the loop, so it is fetched again here, in Spanish, the
  // last language set.
  next->SetReplacement(loc->Translate("place_park"));
  EXPECT_EQ(Shown(next), "Próxima parada: Parque");
  // The message after << is evaluated only on failure, so front() is not called on an empty list.
  EXPECT_TRUE(warnings.empty()) << warnings.front();
}

TEST_F(LocalizedLabels, AMissingKeyShowsTheKeyAndWarnsOnce) {
  ui::LocalizedText* a = Label("a", "no_such_term");
  ui::LocalizedText* b = Label("b", "no_such_term");
  EXPECT_EQ(Shown(a), "no_such_term");
  EXPECT_EQ(Shown(b), "no_such_term");
  loc->SetCurrentLanguage("French");
  // Two labels and a second language have now looked the key up, yet one warning is expected in
  // total.
  EXPECT_EQ(Shown(a), "no_such_term");
  // ASSERT, because the lines below index the first warning.
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("no_such_term"), std::string::npos);
  EXPECT_NE(warnings[0].find("terms.csv"), std::string::npos);
}

TEST_F(LocalizedLabels, DestroyedLabelsStopListening) {
  ui::LocalizedText* a = Label("a", "menu_play");
  // Counted after the label is made and compared as a difference, so other listeners do not
  // matter.
  int before = loc->languageChanged.listenerCount();
  engine->Destroy(a->gameObject());
  Frames(1);
  EXPECT_EQ(loc->languageChanged.listenerCount(), before - 1);
  loc->SetCurrentLanguage("Portuguese");  // nothing left to call
}

}  // namespace
}  // namespace engine::testing
