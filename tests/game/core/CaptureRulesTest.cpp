// The lives rules: what a mode gives, which capture costs a life, when the game is lost.

#include <gtest/gtest.h>

#include "game/core/CaptureRules.h"

namespace velorin {
namespace {

TEST(CaptureRules, ExtremeGivesOneLifeAndEveryOtherModeThree) {
  EXPECT_EQ(LivesForMode(GameMode::GHOST), 3);
  EXPECT_EQ(LivesForMode(GameMode::NORMAL), 3);
  EXPECT_EQ(LivesForMode(GameMode::HARD), 3);
  EXPECT_EQ(LivesForMode(GameMode::EXTREME), 1);
}

TEST(CaptureRules, OnlyTheNeighbourhoodLetsTheCaptureGoFree) {
  for (GameScene where : {GameScene::CASETA, GameScene::CAFETERIA, GameScene::ALMACEN, GameScene::PARQUE})
    EXPECT_TRUE(CaptureCostsALife(where)) << ToString(where);
  EXPECT_FALSE(CaptureCostsALife(GameScene::BARRIO));
}

TEST(CaptureRules, TheGameIsLostOnlyOnceMoreLivesAreUsedThanGiven) {
  struct Case {
    int total, used;
    bool lost;
  };
  for (Case c : {Case{3, 0, false}, Case{3, 3, false}, Case{3, 4, true}, Case{1, 1, false}, Case{1, 2, true}})
    EXPECT_EQ(LivesRunOut(c.total, c.used), c.lost) << c.total << " lives, " << c.used << " used";
}

}  // namespace
}  // namespace velorin
