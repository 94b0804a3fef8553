/*
 * Drives the HUD's message panel through game time and checks which text it shows, how opaque it
 * is and when it goes away. The set-up spawns the HUD in English; the tests then call the panel's
 * show and hide methods, step frames and read back text, alpha and active state. Tests with a
 * timeline call Begin first, so that RunTo counts from that moment. The last test repeats the
 * set-up over a data folder that cannot be used, and counts how often the player is told.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "HudFixture.h"
#include "engine/core/Log.h"
#include "engine/core/SettingsStore.h"
#include "engine/text/Localization.h"
#include "game/ui/MessagesManager.h"

namespace velorin::test {
namespace {

class MessagesManagerTest : public HudFixture {
 protected:
  // English is fixed because the tests compare the panel's text with English sentences.
  void SetUp() override {
    HudFixture::SetUp();
    engine::Localization::Get(*engine).SetCurrentLanguage("English");
    SpawnHud();
    messages = MessagesManager::instance;
    ASSERT_NE(messages, nullptr) << "the HUD holds the message panel";
  }
  // Steps until game time `t` (seconds since the test began).
  void RunTo(double t) {
    while (engine->clock().time + 1e-6 < start_ + t) Frames(1);
  }
  // Must come before the first RunTo: with start_ still 0, the game time already spent in the
  // set-up would count towards the times given.
  void Begin() { start_ = engine->clock().time; }
  bool Showing() const { return messages->panelActive(); }

  MessagesManager* messages = nullptr;

 private:
  double start_ = 0;
};

TEST_F(MessagesManagerTest, APanelStartsHiddenAndATermIsShownTranslatedFadingIn) {
  EXPECT_FALSE(Showing());
  messages->ShowLocalizedMessage("message_rodnear", 8);
  EXPECT_TRUE(Showing());
  EXPECT_EQ(messages->currentText(), "Rod is too close. This is no time to read the map!");
  Run(0.1);
  EXPECT_GT(messages->currentAlpha(), 0.0f);
  EXPECT_LT(messages->currentAlpha(), 1.0f) << "still fading in";
  // 0.1 + 0.3 = 0.4 s after the show the fade must be over, and it ends at the panel's own alpha
  // setting.
  Run(0.3);
  EXPECT_FLOAT_EQ(messages->currentAlpha(), messages->alpha);
}

TEST_F(MessagesManagerTest, TextThatIsNoTermIsShownAsItIs) {
  messages->ShowLocalizedMessage("Door locked", 6);
  EXPECT_EQ(messages->currentText(), "Door locked");
}

TEST_F(MessagesManagerTest, ANewMessageReplacesTheOldAndItsTimedHide) {
  Begin();
  messages->ShowLocalizedMessage("first", 10);
  RunTo(3);
  messages->ShowLocalizedMessage("second", 6);
  // The second message, shown at 3 for 6 s, is due to hide at 3 + 6 = 9, so 8.9 is just before
  // that.
  RunTo(8.9);
  EXPECT_TRUE(Showing());
  EXPECT_EQ(messages->currentText(), "second");
  RunTo(9.4);  // hidden at 9, faded out 0.25 s later
  EXPECT_FALSE(Showing());
  messages->ShowLocalizedMessage("third", -1);
  RunTo(11);  // the first message's hide at 10 no longer applies
  EXPECT_TRUE(Showing());
}

TEST_F(MessagesManagerTest, UntilHiddenStaysUntilHideOrForceHide) {
  for (bool force : {false, true}) {
    messages->ShowLocalizedMessage("step", -1);
    // Twice the longest duration used in these tests, so a message given -1 cannot be living on a
    // timer of that size.
    Run(20);
    EXPECT_TRUE(Showing());
    if (force)
      messages->ForceHideMessage();
    else
      messages->HideMessage();
    Run(0.3);
    EXPECT_FALSE(Showing()) << (force ? "force hide" : "hide");
  }
}

TEST_F(MessagesManagerTest, ASecondDelayedMessageOfTheSameKindReplacesTheWaitingOne) {
  Begin();
  messages->ShowLocalizedMessage("first", 6, 1.0f);
  RunTo(0.5);
  messages->ShowLocalizedMessage("second", 6, 1.0f);
  // The first was due at 0 + 1 = 1.0 and the second is due at 0.5 + 1 = 1.5, so 1.2 would show the
  // first if it were still waiting.
  RunTo(1.2);
  EXPECT_FALSE(Showing()) << "the first never appears";
  RunTo(1.6);
  EXPECT_TRUE(Showing());
  EXPECT_EQ(messages->currentText(), "second");
}

TEST_F(MessagesManagerTest, AShowNowLeavesADelayedMessageWaiting) {
  Begin();
  messages->ShowLocalizedMessage("later", 6, 1.0f);
  messages->ShowLocalizedMessage("now", 6);
  EXPECT_EQ(messages->currentText(), "now");
  // The waiting message is due at 1.0 and takes the panel over, although the 6 s of the one on
  // show are not up.
  RunTo(1.1);
  EXPECT_EQ(messages->currentText(), "later");
}

TEST_F(MessagesManagerTest, ForceHideDuringADelayKeepsBothVariantsFromAppearing) {
  messages->ShowLocalizedMessage("plain", 6, 0.5f);
  messages->ShowLocalizedMessageWithReplace("message_nextturn", "Ana", 6, 0.5f);
  messages->ForceHideMessage();
  // Well past the 0.5 s delay, and short of the 6 s duration: a message that got through would
  // still be on show.
  Run(2);
  EXPECT_FALSE(Showing());
}

TEST_F(MessagesManagerTest, ReplaceFillsEveryPlaceholderAndHidesAfterItsDuration) {
  messages->ShowLocalizedMessageWithReplace("message_nextturn", "Ana", 10, 0);
  EXPECT_EQ(messages->currentText(), "Next shift: Ana.") << "a delay of 0 shows at once";
  engine::Localization::Get(*engine).LoadTermsFromText(
      "Key,English,Spanish,Russian,Portuguese,German,Chinese,French\n"
      "twice,{0} and {0},{0} y {0},{0} и {0},{0} e {0},{0} und {0},{0}和{0},{0} et {0}\n",
      "test terms");
  messages->ShowLocalizedMessageWithReplace("twice", "Ana", 6);
  EXPECT_EQ(messages->currentText(), "Ana and Ana");
  // 6 s on show and 0.25 s of fading make 6.25, so the panel must be off by 6.4.
  Run(6.4);
  EXPECT_FALSE(Showing());
}

TEST_F(MessagesManagerTest, HidingDuringTheFadeInFadesOutFromTheOpacityReached) {
  messages->ShowLocalizedMessage("quick", 10);
  Run(0.1);
  float reached = messages->currentAlpha();
  ASSERT_GT(reached, 0.0f);
  ASSERT_LT(reached, 1.0f);
  messages->HideMessage();
  Frames(1);
  // A fade-out that began at full opacity would still be above the reached value one frame later,
  // and a panel cut off at once would fail the next check.
  EXPECT_LT(messages->currentAlpha(), reached);
  EXPECT_GT(messages->currentAlpha(), 0.0f);
  Run(0.3);
  EXPECT_FALSE(Showing());
}

TEST_F(MessagesManagerTest, AShowDuringAFadeOutKeepsThePanelOn) {
  messages->ShowLocalizedMessage("going", 10);
  Run(0.5);
  messages->HideMessage();
  // The fade-out takes 0.25 s, so the panel is still on here. The next 0.5 s run past the moment
  // when the old fade would have switched it off.
  Run(0.1);
  messages->ShowLocalizedMessage("coming", 10);
  Run(0.5);
  EXPECT_TRUE(Showing());
  EXPECT_EQ(messages->currentText(), "coming");
}

// The settings cannot be written: the data folder is a file.
class SettingsNotSaved : public MessagesManagerTest {
 protected:
  // The file and dataDir must be ready before the base set-up, which brings the game up on them.
  // The process id keeps test processes running side by side from sharing a file.
  void SetUp() override {
    blocker = std::filesystem::temp_directory_path() / ("velorin-blocked-" + std::to_string(::getpid()));
    std::ofstream(blocker) << "not a folder";
    dataDir = blocker.string();
    MessagesManagerTest::SetUp();
  }
  // The blocking file goes last, so it stays in the way until the game has shut down.
  void TearDown() override {
    MessagesManagerTest::TearDown();
    std::filesystem::remove(blocker);
  }
  std::filesystem::path blocker;
};

TEST_F(SettingsNotSaved, ThePlayerIsToldOnceARunThatSettingsCannotBeSaved) {
  engine::Log::SetConsole(false);
  int shown = 0;
  bool before = false;
  for (int i = 0; i < 60 * 5; ++i) {
    // The values cycle through 0.0 to 0.9, so each frame's value differs from the one before and
    // there is something new to save.
    engine->settings().SetFloat("music_volume", float(i % 10) / 10);
    Frames(1);
    const bool now = Showing() && messages->currentAlpha() > 0.5f &&
                     messages->currentText().find("settings cannot be saved") != std::string::npos;
    // Counts only the change from not showing to showing, so a notice that stays up for many
    // frames counts once.
    if (now && !before) {
      ++shown;
      messages->ForceHideMessage();  // the player reads it; later failures must not bring it back
    }
    before = now;
    usleep(100);  // the writer's answer comes within a few frames
  }
  engine::Log::SetConsole(true);
  EXPECT_EQ(shown, 1);
  EXPECT_TRUE(engine->settings().saveFailing());
}

}  // namespace
}  // namespace velorin::test
