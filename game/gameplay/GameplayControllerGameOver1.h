#pragma once
// The game-over scene: the player and Rod stay parked where the capture
// left them, the game-over cut-scene plays under a close fog, and then the
// game-over window offers the way back to the menu.

#include "engine/core/Handle.h"
#include "game/gameplay/GamePlayController.h"

namespace velorin {

class GameplayControllerGameOver1 : public GamePlayController {
 public:
  const char* typeName() const override { return "GameplayControllerGameOver1"; }

  // Authored.
  engine::Handle<engine::TimelinePlayer> gameOverCutScene;

  // Called by the scene initialisation when the game is lost; starts the
  // routine "GameOverCutScene".
  void InitializeGameOver() override;
  // Shows the game-over window.
  void OnEndCutScene();

  static void Reflect(engine::TypeBuilder<GameplayControllerGameOver1>& t);

 private:
  engine::Routine GameOverCutScene();
};

}  // namespace velorin
