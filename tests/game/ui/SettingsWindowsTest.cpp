// The shipped settings, language and credits windows: their controls show
// the stored values when they appear and store what the player sets with
// pointer presses, radio groups keep exactly one choice, the keys open and
// close each window, Escape closes the one on top, and the links reach the
// browser only as web addresses.

#include <gtest/gtest.h>

#include "MenuFixture.h"
#include "engine/core/Application.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "game/ui/CreditsWindowController.h"
#include "game/ui/CustomCheckboxBehaviour.h"
#include "game/ui/CustomSlider.h"
#include "game/ui/LanguageWindowController.h"
#include "game/ui/MenuSettingsWindowController.h"

namespace velorin::test {
namespace {

class SettingsWindowsTest : public MenuFixture {
 protected:
  // The opener is shared by the whole process, and the links test installs one that refers to its
  // own local vector, so it is cleared after every test.
  void TearDown() override {
    engine::Application::SetUrlOpener(nullptr);
    MenuFixture::TearDown();
  }
  engine::SettingsStore& store() { return engine->settings(); }
  // A press and release on a point of a named object, through the event system.
  void PressAt(const std::string& name, float fx = 0.5f) {
    engine::GameObject* o = Named(name);
    ASSERT_NE(o, nullptr) << name;
    engine::Rect2D r = o->GetComponent<engine::ui::RectTransform>()->ScreenRect();
    // fx is the fraction of the width, from 0 at the left edge to 1 at the right; the height is
    // always the middle. On an object 200 wide at x = 100, 0.01 presses at x = 102.
    engine::Vec2 at{r.x + r.width * fx, r.y + r.height / 2};
    auto& events = engine::ui::UISystem::Get(*engine).events();
    events.InjectPointerDown(0, at);
    // The frame between press and release lets the event system handle them one after the other,
    // as with a real finger.
    engine->Step(kFrame);
    events.InjectPointerUp(0, at);
    engine->Step(kFrame);
  }
  // The name must belong to a live object that carries the component; the same holds for the two
  // helpers below.
  CustomSlider& Slider(const std::string& name) { return *Named(name)->GetComponent<CustomSlider>(); }
  bool Ticked(const std::string& name) { return Named(name)->GetComponent<CustomCheckboxBehaviour>()->isEnabled; }
  // Ticked reads the checkbox's state, this one whether its mark is really visible, so the two
  // together catch a mark that was not redrawn.
  bool TickShown(const std::string& name) {
    return Named(name)->GetComponent<CustomCheckboxBehaviour>()->checkGraphic->activeInHierarchy();
  }
  // Counts since the fixture cleared the sounds at the end of its set-up. The click that opens a
  // window has another name and does not count.
  int Switches() const { return int(std::count(sounds.begin(), sounds.end(), "click_switch")); }
  // The extra frame lets the controls appear and read their values before a test looks at them.
  void Open() {
    Press("menusettings_clickopen");
    engine->Step(kFrame);
  }
};

TEST_F(SettingsWindowsTest, EachControlShowsTheStoredValueWhenItAppears) {
  store().SetFloat("music_volume", 0.2f);
  store().SetFloat("sound_volume", 0.9f);
  store().SetFloat("sensibility", 30);
  store().SetFloat("transparency", 0.4f);
  store().SetFloat("joystick", 1.2f);
  // These three differ from a first run, which has quality 2, blood on and light effects off, so a
  // control that ignored the store would be caught.
  store().SetInt("graphics_quality", 1);
  store().SetInt("blood_enabled", 0);
  store().SetInt("lighteffects_enabled", 1);
  Open();
  const std::pair<const char*, float> sliders[] = {{"MusicSlider", 0.2f},
                                                   {"SoundSlider", 0.9f},
                                                   {"SensibilitySlider", 30},
                                                   {"InterfaceSlider", 0.4f},
                                                   {"JoystickSlider", 1.2f}};
  for (auto [name, value] : sliders) EXPECT_FLOAT_EQ(Slider(name).value(), value) << name;
  for (auto [name, ticked] : {std::pair{"Quality0", false},
                              {"Quality1", true},
                              {"Quality2", false},
                              {"TutorialCheck", true},
                              {"BloodCheck", false},
                              {"LighteffectsCheck", true}}) {
    // The tutorial box is the one with nothing stored here, so it shows its first-run value, on.
    EXPECT_EQ(Ticked(name), ticked) << name;
    EXPECT_EQ(TickShown(name), ticked) << name;
  }

  // Changed elsewhere while the window was closed: the controls re-read on opening.
  Press("menusettings_clickclose");
  store().SetFloat("music_volume", 0.7f);
  store().SetInt("blood_enabled", 1);
  Open();
  EXPECT_FLOAT_EQ(Slider("MusicSlider").value(), 0.7f);
  EXPECT_TRUE(TickShown("BloodCheck"));
}

TEST_F(SettingsWindowsTest, PressesStoreWhatThePlayerSets) {
  Open();
  // The press lands 1% in from the end, yet exactly 0 must be stored: a player has to be able to
  // reach silence without hitting the very edge.
  PressAt("MusicSlider", 0.01f);
  EXPECT_FLOAT_EQ(store().GetFloat("music_volume", -1), 0.0f) << "pressed at the left end";
  // The music volume follows the slider at once, not only the stored value.
  EXPECT_EQ(audio->playlistMasterVolume(), 0.0f);
  PressAt("SensibilitySlider", 0.99f);
  EXPECT_FLOAT_EQ(store().GetFloat("sensibility", -1), 40.0f) << "the right end is the maximum";

  PressAt("BloodCheck");
  EXPECT_EQ(store().GetInt("blood_enabled", -1), 0) << "blood is on at first: one press turns it off";
  PressAt("BloodCheck");
  EXPECT_EQ(store().GetInt("blood_enabled", -1), 1);
  PressAt("LighteffectsCheck");
  EXPECT_EQ(store().GetInt("lighteffects_enabled", -1), 1);
  // Two presses on blood and one on light effects; the slider presses add no switch sound.
  EXPECT_EQ(Switches(), 3);
}

TEST_F(SettingsWindowsTest, AQualityRadioGroupHasExactlyOneChoice) {
  Open();
  // Adds the three ticks as 0 or 1, so a sum of 1 rules out both an empty group and a double
  // choice.
  auto ticks = [&] { return int(Ticked("Quality0")) + int(Ticked("Quality1")) + int(Ticked("Quality2")); };
  EXPECT_EQ(ticks(), 1);
  PressAt("Quality2");  // already chosen on a first run
  EXPECT_FALSE(store().HasKey("graphics_quality")) << "pressing the chosen level does nothing";
  EXPECT_EQ(Switches(), 0);
  PressAt("Quality0");
  // The old choice must go as the new one comes: two boxes change, but only one value is stored.
  EXPECT_EQ(store().GetInt("graphics_quality", -1), 0);
  EXPECT_TRUE(TickShown("Quality0"));
  EXPECT_FALSE(TickShown("Quality2"));
  EXPECT_EQ(ticks(), 1);
  EXPECT_EQ(Switches(), 1) << "one sound for the whole group";
}

TEST_F(SettingsWindowsTest, TheTutorialStaysOnUntilItHasBeenCompletedOnce) {
  Open();
  PressAt("TutorialCheck");
  // A refused press leaves no trace: the tick stays, nothing is stored and no switch sounds.
  EXPECT_TRUE(Ticked("TutorialCheck"));
  EXPECT_FALSE(store().HasKey("tutorial_enabled"));
  EXPECT_EQ(Switches(), 0);
  // The window stays open across this change, so completion has to be looked up at the moment of
  // the press.
  store().SetInt(GameManager::tutorialCompletedKey, 1);
  PressAt("TutorialCheck");
  EXPECT_EQ(store().GetInt("tutorial_enabled", -1), 0);
}

TEST_F(SettingsWindowsTest, TheLanguageWindowShowsTheChoiceInItsColourAndChoosingOneStoresIt) {
  Open();
  Press("languagesettings_clickopen");
  engine->Step(kFrame);
  LanguageWindowController& w = *LanguageWindowController::instance;
  ASSERT_TRUE(w.isOpen());
  // The ids 1 to 7 are also the endings of the button names, and just the one equal to the
  // manager's selected language may have the selected colour.
  for (int id = 1; id <= 7; ++id) {
    auto* image = Named("Language" + std::to_string(id))->GetComponent<engine::ui::Image>();
    EXPECT_EQ(image->color, id == GameManager::instance->selectedLanguage ? w.selectedColor : w.unselectedColor) << id;
  }
  // Id 3 is Russian: the press must both store the number and switch the running game's language.
  PressAt("Language3");
  EXPECT_EQ(store().GetInt("language", -1), 3);
  EXPECT_EQ(engine::Localization::current()->currentLanguage(), "Russian");
}

TEST_F(SettingsWindowsTest, KeysOpenAndCloseEachWindowAndEscapeClosesTheTopOne) {
  struct Case {
    const char* open;
    const char* close;
    MenuWindow* window;
  };
  // The instances are read before any window is opened, so the controllers must already exist
  // while their windows are closed.
  const Case cases[] = {
      {"menusettings_clickopen", "menusettings_clickclose", MenuSettingsWindowController::instance},
      {"languagesettings_clickopen", "languagesettings_clickclose", LanguageWindowController::instance},
      {"credits_clickopen", "credits_clickclose", CreditsWindowController::instance}};
  for (const Case& c : cases) {
    ASSERT_NE(c.window, nullptr) << c.open;
    Press(c.open);
    EXPECT_TRUE(c.window->isOpen()) << c.open;
    Press(c.close);
    EXPECT_FALSE(c.window->isOpen()) << c.close;
  }
  // The order matters: settings first and language second puts the language window on top.
  Press("menusettings_clickopen");
  engine->Step(kFrame);
  Press("languagesettings_clickopen");
  engine->Step(kFrame);
  // The input system is added only now and must be in place before the key is injected and the
  // frame stepped.
  engine::Input* input = engine->AddSystem(std::make_unique<engine::Input>(*engine));
  input->InjectKey("escape", true);
  // The key is down for a single frame, which must close one window; passing the same press on to
  // the window beneath would close both.
  engine->Step(kFrame);
  input->InjectKey("escape", false);
  EXPECT_FALSE(LanguageWindowController::instance->isOpen());
  EXPECT_TRUE(MenuSettingsWindowController::instance->isOpen()) << "only the window on top";
}

TEST_F(SettingsWindowsTest, TheLinksOpenOnlyWebAddresses) {
  std::vector<std::string> opened;
  // Records the address and reports success in place of the real opener, so the test starts no
  // browser.
  engine::Application::SetUrlOpener([&](const std::string& url) {
    opened.push_back(url);
    return true;
  });
  const char* keys[] = {"menusettings_clickprivacy",
                        "click_twitter",
                        "click_facebook",
                        "click_instagram",
                        "click_youtube",
                        "click_discord",
                        "click_tarnwick",
                        "click_merch"};
  for (const char* key : keys) Press(key);
  // Fatal, because the last check reads opened[0], which needs at least one recorded address.
  // Presses are recorded in order, so that entry belongs to the privacy key.
  ASSERT_EQ(opened.size(), std::size(keys)) << "every link reached the browser";
  for (const std::string& url : opened) EXPECT_TRUE(engine::Application::IsSafeUrl(url)) << url;
  EXPECT_EQ(opened[0], MenuSettingsWindowController::privacyURL);
}

}  // namespace
}  // namespace velorin::test
