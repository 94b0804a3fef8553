#include <gtest/gtest.h>

#include "HudFixture.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"

namespace velorin::test {
namespace {

class GameUIManagerTest : public HudFixture {};

const char* const kElements[] = {"gameUIContent", "pauseButton", "interactButton",  "hideButton",
                                 "dropButton",    "crawlButton", "skipIntroButton", "leaveCarButton",
                                 "shootButton",   "joystick",    "hintsButton",     "rechargeWeaponVideoButton",
                                 "radarUI",       "alertIcon",   "actionLoader",    "interactableTxt",
                                 "municionText"};

TEST_F(GameUIManagerTest, TheShippedHudWiresEveryElement) {
  SpawnHud();
  for (const char* name : kElements) EXPECT_TRUE(hud->IsShown(name).has_value()) << name;
  EXPECT_TRUE(hud->interactableTxt && hud->interactButtonText && hud->municionText && hud->radarName &&
              hud->radarDistanceText && hud->actionLoader && hud->interfaceGroup);
  for (const auto* h :
       {&hud->gameUIContent, &hud->pauseButton, &hud->interactButton, &hud->hideButton, &hud->dropButton,
        &hud->crawlButton, &hud->skipIntroButton, &hud->leaveCarButton, &hud->shootButton, &hud->joystick,
        &hud->hintsButton, &hud->rechargeWeaponVideoButton, &hud->radarUI, &hud->alertIcon})
    EXPECT_TRUE(*h);
  EXPECT_FALSE(hud->IsShown("noSuchButton").has_value());
  EXPECT_TRUE(warnings.empty()) << warnings.front();
}

}  // namespace
}  // namespace velorin::test
