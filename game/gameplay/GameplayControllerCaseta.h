#pragma once
// The shed, where Rod locks the player after a capture outside the
// neighbourhood. So far it knows only how the player got here: caught, he
// wakes at the shed's start point; by van, he steps out of the van. The
// escape puzzles (cables, window, nails) are still to come.

#include "game/gameplay/GamePlayController.h"

namespace velorin {

class GameplayControllerCaseta : public GamePlayController {
 public:
  const char* typeName() const override { return "GameplayControllerCaseta"; }

  // The player arrived here caught; read by the player's start placement.
  bool playerTrapped = false;

  void OnInitializeGameplay() override;

  static void Reflect(engine::TypeBuilder<GameplayControllerCaseta>& t);
};

}  // namespace velorin
