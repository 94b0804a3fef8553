#pragma once
// The rules of captures and lives, in one place: how many lives a game
// mode gives, which captures cost one, and when the lives have run out.
// The count itself is kept by the game manager; the gameplay controller
// acts on the outcome.

#include "game/core/GameTypes.h"

namespace velorin {

// EXTREME gives one life, every other mode three.
int LivesForMode(GameMode mode);
// A capture in the neighbourhood sends the player back to its start and costs no life.
bool CaptureCostsALife(GameScene where);
// The game is lost once more lives are used than the game gave.
bool LivesRunOut(int totalLives, int usedLives);

}  // namespace velorin
