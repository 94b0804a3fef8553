/*
 * Plays sounds at known places round a listener and checks the caption texts, their opacity and
 * the panels behind them on the real HUD. Each test starts from the fixture with captions off, and
 * those that expect text first turn them on through GameManager's settings. Sounds mostly go in
 * through the AudioManager singleton, and the chase captions through MusicManager; what comes out
 * is read back with Shown(), oldest line first. The listener stays at the origin facing +z, so a
 * sound's coordinates alone decide its side words. Two checks work without playing anything: the
 * translation of the caption terms and the side calculation.
 */
#include "game/ui/SoundCaptions.h"

#include <gtest/gtest.h>

#include <set>

#include "HudFixture.h"
#include "engine/core/SettingsStore.h"
#include "engine/core/Transform.h"
#include "engine/text/Localization.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/audio/MusicManager.h"
#include "game/core/GameManager.h"

namespace velorin::test {
namespace {

// The translation test walks this list, so a language that is not in it goes unchecked.
constexpr const char* kLanguages[] = {"English", "Spanish", "Russian", "Portuguese", "German", "Chinese", "French"};

class SoundCaptionsTest : public HudFixture {
 protected:
  // The order matters: the language is set before any caption is made, and GameManager::instance
  // is filled before the HUD is spawned and the setting is read.
  void SetUp() override {
    HudFixture::SetUp();
    engine::Localization::Get(*engine).SetCurrentLanguage("English");
    engine::GameObject* o = engine->CreateObject("GameManager");
    o->SetActive(false);  // its start-up would load the start-up scene
    gm = o->AddComponent<GameManager>();
    // Set by hand because the object is inactive and its start-up does not run.
    GameManager::instance = gm;
    SpawnHud();
    captions = SoundCaptions::instance;
    ASSERT_NE(captions, nullptr) << "the HUD holds the captions";
    gm->GetSettingsValue(CheckBoxType::CAPTIONS);
    // The listener at the origin, facing +z (its right is +x).
    ear = engine->CreateObject("Ear");
    engine::AudioManager::instance->SetListener(ear->transform());
  }
  // The static pointer outlives the test's engine, so it is cleared before the base fixture tears
  // down; otherwise the next test could see a dead manager.
  void TearDown() override {
    GameManager::instance = nullptr;
    HudFixture::TearDown();
  }
  void TurnOn() { gm->SetSettingsValue(CheckBoxType::CAPTIONS, 1); }
  std::vector<std::string> Shown() const { return captions->shownTexts(); }

  GameManager* gm = nullptr;
  SoundCaptions* captions = nullptr;
  engine::GameObject* ear = nullptr;
};

// Gathers the terms first and translates them afterwards, so a sound group added without a caption
// and a caption added without a translation fail at different checks.
TEST_F(SoundCaptionsTest, EverySoundThatMattersToPlayHasACaptionInEveryLanguage) {
  const engine::SoundLibrary& library = engine::AudioManager::instance->library();
  ASSERT_FALSE(library.groups().empty());
  // A set, because several groups may share one caption and each term needs translating only once
  // per language.
  std::set<std::string> terms = {SoundCaptions::kChaseStartTerm, SoundCaptions::kChaseEndTerm};
  for (const char* side : SoundCaptions::kSideTerms) terms.insert(side);
  for (const engine::SoundGroup& g : library.groups()) {
    // Rod's voice and every sound placed in the world; the menu's clicks and the ambience are not captioned.
    const bool matters = g.bus == "ROD" || (g.bus == "SFX" && g.spatial);
    if (matters) {
      EXPECT_FALSE(g.caption.empty()) << "sound group " << g.name << " has no caption";
    }
    // Groups that need no caption but have one are collected too, so their terms must also be
    // translated.
    if (!g.caption.empty()) terms.insert(g.caption);
  }
  engine::Localization& loc = engine::Localization::Get(*engine);
  for (const char* language : kLanguages) {
    loc.SetCurrentLanguage(language);
    for (const std::string& term : terms) {
      std::string text;
      // TryTranslate fills text before the right side of && reads it; a term that is found but has
      // an empty translation fails as well.
      EXPECT_TRUE(loc.TryTranslate(term, text) && !text.empty()) << term << " in " << language;
    }
  }
}

// CaptionSideTerms is first tested alone, with the listener's position, forward and right vectors
// and the sound's position. A sound on a diagonal gets two terms, the front or back one before the
// left or right one.
TEST_F(SoundCaptionsTest, ACaptionNamesTheSideTheSoundCameFrom) {
  struct Case {
    engine::Vec3 at;
    std::vector<std::string> sides;
  };
  // For the nearly straight case, 0.5 m aside at 6 m ahead is about 5 degrees off, too little to
  // earn "right". Directly overhead there is no horizontal direction at all, so the list is empty.
  const Case cases[] = {
      {{0, 0, 5}, {"caption_ahead"}},
      {{0, 0, -5}, {"caption_behind"}},
      {{-5, 0, 0}, {"caption_left"}},
      {{5, 0, 0}, {"caption_right"}},
      {{-4, 0, -4}, {"caption_behind", "caption_left"}},
      {{4, 2, 4}, {"caption_ahead", "caption_right"}},  // height does not count
      {{0.5f, 0, 6}, {"caption_ahead"}},                // nearly straight ahead
      {{0, 3, 0}, {}},                                  // right overhead
  };
  for (const Case& c : cases)
    EXPECT_EQ(CaptionSideTerms({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, c.at), c.sides)
        << c.at.x << "," << c.at.y << "," << c.at.z;
  // Turned round, ahead becomes behind and left becomes right.
  EXPECT_EQ(CaptionSideTerms({0, 0, 0}, {0, 0, -1}, {-1, 0, 0}, {5, 0, 5}),
            (std::vector<std::string>{"caption_behind", "caption_left"}));

  // Through the audio path, in the player's words.
  TurnOn();
  // Three metres back and three to the left is an exact diagonal, so both side words appear.
  engine::AudioManager::instance->PlaySound3DAtPoint("hardSurface_step", {-3, 0, -3});
  engine::AudioManager::instance->PlaySound3DAtPoint("door_open", {0, 1, 4});
  // Each line is the translated caption followed by its side words, joined with commas inside one
  // pair of brackets.
  EXPECT_EQ(Shown(), (std::vector<std::string>{"[heavy steps, behind you, left]", "[door creaks, ahead]"}));
}

// The same sound is played before and after switching on, so the setting is the only difference
// between no caption and one caption.
TEST_F(SoundCaptionsTest, OffByDefaultAndOnBySetting) {
  EXPECT_FALSE(captions->enabled());
  engine::AudioManager::instance->PlaySound3DAtPoint("door_open", {0, 0, 4});
  EXPECT_TRUE(Shown().empty()) << "captions are off on a first run";
  TurnOn();
  // Reads the store directly with a default of 0, so the 1 can only come from a written value.
  EXPECT_EQ(engine->settings().GetInt(GameManager::captionsEnabledKey, 0), 1) << "stored like the other settings";
  engine::AudioManager::instance->PlaySound3DAtPoint("door_open", {0, 0, 4});
  EXPECT_EQ(Shown(), std::vector<std::string>{"[door creaks, ahead]"});
  gm->SetSettingsValue(CheckBoxType::CAPTIONS, 0);
  EXPECT_TRUE(Shown().empty()) << "turning them off clears the screen";
}

// Three sounds that must leave the screen empty, each for its own reason: not placed in the world,
// too close to the listener, and unknown to the library.
TEST_F(SoundCaptionsTest, OnlySoundsThatMatterAndNotThePlayersOwnSteps) {
  TurnOn();
  engine::AudioManager* audio = engine::AudioManager::instance;
  audio->PlaySound2D("click_button");
  // The same group is captioned when played at (-3, 0, -3); here only 0.1 m of horizontal distance
  // makes the difference.
  audio->PlaySound3DAtPoint("hardSurface_step", {0.1f, -1.6f, 0});  // under the listener: the player's feet
  audio->PlaySound3DAtPoint("no_such_group", {0, 0, 4});
  EXPECT_TRUE(Shown().empty());
}

// A repeat of the same text renews its line instead of adding one, and the number of lines on
// screen is bounded by the rows the HUD holds.
TEST_F(SoundCaptionsTest, RepeatsRefreshOneLineAndAFewStackAtMost) {
  TurnOn();
  engine::AudioManager* audio = engine::AudioManager::instance;
  for (int i = 0; i < 5; ++i) {
    audio->PlaySound3DAtPoint("stones_step", {0, 0, -6});
    Run(0.4);
  }
  EXPECT_EQ(Shown(), std::vector<std::string>{"[heavy steps, behind you]"}) << "one line for a walk";
  // Three more texts after the steps make four in all. The check below compares with the row
  // count, so it needs a HUD with no more rows than that.
  audio->PlaySound3DAtPoint("door_open", {4, 0, 0});
  audio->PlaySound3DAtPoint("drawer_open", {-4, 0, 0});
  audio->PlaySound3DAtPoint("rod_laugh", {0, 0, 8});
  const std::vector<std::string> shown = Shown();
  // An assertion rather than an expectation, because back() below must not be called on an empty
  // list.
  ASSERT_EQ(shown.size(), captions->lines.size());
  EXPECT_EQ(shown.back(), "[Rod laughs, ahead]") << "the newest is shown";
}

// Two doors at 18 m and 2 m, played in that order, take rows 0 and 1. Their text alpha is compared
// first, then enough time passes for both to disappear.
TEST_F(SoundCaptionsTest, ACaptionFadesAsItsSoundAndGoesAfterItEnds) {
  TurnOn();
  engine::AudioManager* audio = engine::AudioManager::instance;
  audio->PlaySound3DAtPoint("door_close", {0, 0, 18});  // near the edge of hearing
  audio->PlaySound3DAtPoint("door_open", {0, 0, 2});
  // One frame lets the captions take their colours from the sounds before the alphas are read.
  Frames(1);
  const float faint = captions->lines[0]->color.a, loud = captions->lines[1]->color.a;
  EXPECT_LT(faint, loud) << "the fainter sound's caption is fainter";
  EXPECT_GT(faint, 0.0f);
  // The extra 2.5 s covers the clips themselves, since holding and fading are counted on top of
  // the sound's own length.
  Run(captions->holdTime + captions->fadeTime + 2.5f);  // the clips are short
  EXPECT_TRUE(Shown().empty());
}

// Follows the panels through one life of two captions: shown with the text, sized to it, and
// switched off again when the rows empty. Panels and lines are parallel lists, so one index names
// both parts of a row.
TEST_F(SoundCaptionsTest, EachCaptionSitsOnAPanelThatHugsItsTextAndGoesWithIt) {
  TurnOn();
  ASSERT_EQ(captions->panels.size(), captions->lines.size()) << "the HUD gives every row a panel";
  engine::AudioManager* audio = engine::AudioManager::instance;
  audio->PlaySound3DAtPoint("rod_laugh", {0, 0, 8});
  audio->PlaySound3DAtPoint("door_locked", {-3, 0, 3});
  Frames(1);
  ASSERT_EQ(Shown().size(), 2u);
  // Reads the width anew on each call, after the frame that laid the panels out.
  auto width = [&](std::size_t row) { return captions->panels[row]->rectTransform()->size().x; };
  EXPECT_TRUE(captions->panels[0]->gameObject()->activeInHierarchy());
  // Two captions fill rows 0 and 1, so row 2 is the first unused one; the HUD must have at least
  // three rows.
  EXPECT_FALSE(captions->panels[2]->gameObject()->activeSelf()) << "no panel without a caption";
  EXPECT_LT(width(0), width(1)) << Shown()[0] << " is shorter than " << Shown()[1];
  // The padding counts twice, once at each end of the text; half a unit of rounding is allowed.
  EXPECT_NEAR(width(0), captions->lines[0]->preferredWidth() + 2 * captions->panelPadding, 0.5f);
  Run(captions->holdTime + captions->fadeTime + 4.0f);
  ASSERT_TRUE(Shown().empty());
  for (const auto& panel : captions->panels) EXPECT_FALSE(panel->gameObject()->activeSelf());
}

// MusicManager is called directly, without a chase. These captions have no side words, as music
// comes from no place in the world.
TEST_F(SoundCaptionsTest, TheChaseMusicStartingAndEnding) {
  TurnOn();
  engine::GameObject* o = engine->CreateObject("Music");
  MusicManager* music = o->AddComponent<MusicManager>();
  music->OnStartChaseMusic();
  EXPECT_EQ(Shown(), std::vector<std::string>{"[chase music starts]"});
  // The ending has a different text, so it takes a line of its own and the starting caption stays
  // above it.
  music->OnFinishChaseMusic();
  EXPECT_EQ(Shown(), (std::vector<std::string>{"[chase music starts]", "[chase music ends]"}));
}

// The language is changed after the HUD exists, so the caption must be translated when the sound
// plays. The brackets and the comma are the same as in English.
TEST_F(SoundCaptionsTest, InChinese) {
  TurnOn();
  engine::Localization::Get(*engine).SetCurrentLanguage("Chinese");
  engine::AudioManager::instance->PlaySound3DAtPoint("rod_laugh", {-5, 0, 0});
  EXPECT_EQ(Shown(), std::vector<std::string>{"[Rod 在笑, 左边]"});
}

}  // namespace
}  // namespace velorin::test
