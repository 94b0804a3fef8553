// The shipped play window: tabs in front and coloured when selected, the
// rule lines of the mode, and a mode pressed again doing nothing.

#include "game/ui/PlayWindowController.h"

#include <gtest/gtest.h>

#include "MenuFixture.h"
#include "engine/ui/Image.h"

namespace velorin::test {
namespace {

class PlayWindowControllerTest : public MenuFixture {
 protected:
  // The rule lines on show, in order.
  std::vector<std::string> ShownRules() const {
    // A line counts only while its content object is switched on; text left in a hidden line is
    // ignored.
    std::vector<std::string> out;
    for (const GameModeRuleUI& r : window().gameModeRules)
      if (r.content->activeSelf()) out.push_back(r.ruleText->text);
    return out;
  }
};

TEST_F(PlayWindowControllerTest, OpeningSelectsTheStoredModeInFrontWithItsColourAndRules) {
  // The stored key and the running manager are both set before the window opens, so they agree on
  // HARD whichever of them is read.
  engine->settings().SetInt(GameManager::selectedGameModeKey, int(GameMode::HARD));
  GameManager::instance->selectedGameMode = GameMode::HARD;
  Press("playsettings_clickopen");
  ASSERT_EQ(window().gameModeButtons.size(), 4u);
  for (const GameModeButton& b : window().gameModeButtons) {
    SCOPED_TRACE(ToString(b.gameMode));
    bool selected = b.gameMode == GameMode::HARD;
    // Being in front is a matter of parent: of the four buttons, the selected one hangs under the
    // foreground content and the other three under the background content.
    EXPECT_EQ(b.button->transform()->parent(),
              (selected ? window().foregroundContent : window().backgroundContent).get());
    EXPECT_EQ(b.button->GetComponent<engine::ui::Image>()->color,
              selected ? window().selectedGameModeColor : window().notSelectedGameModeColor);
  }
  EXPECT_EQ(ShownRules(), (std::vector<std::string>{Tr("hard_rule1"), Tr("hard_rule2"), Tr("hard_rule3")}));
}

TEST_F(PlayWindowControllerTest, PressingTheSelectedModeAgainChangesNothing) {
  Press("playsettings_clickopen");
  // Emptying the store makes the check below meaningful: if the key exists afterwards, the press
  // wrote it.
  engine->settings().DeleteAll();
  Press("playsettings_select_normalmode");  // NORMAL is already selected on a first start
  EXPECT_FALSE(engine->settings().HasKey(GameManager::selectedGameModeKey)) << "not stored again";
  Press("playsettings_select_ghostmode");
  EXPECT_EQ(engine->settings().GetInt(GameManager::selectedGameModeKey, -1), int(GameMode::GHOST));
  EXPECT_EQ(ShownRules(), (std::vector<std::string>{Tr("ghost_rule1"), Tr("ghost_rule3_noads"), Tr("ghost_rule3")}))
      << "the ghost mode's second line";
}

TEST_F(PlayWindowControllerTest, AModeWithFewerRulesHidesTheLinesItDoesNotUse) {
  // The rules are cut to one before the window opens, so the window never sees the longer list.
  for (GameModeData& d : GameManager::instance->gameModes)
    if (d.mode == GameMode::HARD) d.rules.resize(1);
  Press("playsettings_clickopen");
  // Extreme mode comes first to switch three lines on, which leaves 3 - 1 = 2 for the hard mode to
  // hide.
  Press("playsettings_select_extrememode");
  EXPECT_EQ(ShownRules().size(), 3u);
  Press("playsettings_select_hardmode");
  EXPECT_EQ(ShownRules(), std::vector<std::string>{Tr("hard_rule1")});
}

}  // namespace
}  // namespace velorin::test
