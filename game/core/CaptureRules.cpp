/*
 * Stateless rules of lives and captures; the callers keep the counts.
 */
#include "game/core/CaptureRules.h"

namespace velorin {

int LivesForMode(GameMode mode) {
  return mode == GameMode::EXTREME ? 1 : 3;
}

bool CaptureCostsALife(GameScene where) {
  return where != GameScene::BARRIO;
}

bool LivesRunOut(int totalLives, int usedLives) {
  // With 3 lives, 3 used gives 0 and play goes on; 4 used gives -1 and the game is lost.
  return totalLives - usedLives < 0;
}

}  // namespace velorin
