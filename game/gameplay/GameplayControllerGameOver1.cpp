/*
 * Runs the end of a lost game as one coroutine: the timeline plays under cut-scene fog, its length
 * is waited out, the play fog returns and the window opens.
 */
#include "game/gameplay/GameplayControllerGameOver1.h"

#include "engine/motion/TimelinePlayer.h"
#include "game/ui/GameOverWindowController.h"

namespace velorin {

void GameplayControllerGameOver1::Reflect(engine::TypeBuilder<GameplayControllerGameOver1>& t) {
  t.Base<GamePlayController>().Field("gameOverCutScene", &GameplayControllerGameOver1::gameOverCutScene);
}

void GameplayControllerGameOver1::InitializeGameOver() {
  StartCoroutine("GameOverCutScene", GameOverCutScene());
}

void GameplayControllerGameOver1::OnEndCutScene() {
  if (GameOverWindowController::instance)
    GameOverWindowController::instance->ShowWindow();
  else
    LogWarning("No hay ventana de fin de partida en esta escena");
}

engine::Routine GameplayControllerGameOver1::GameOverCutScene() {
  engine::Handle<engine::TimelinePlayer> timeline = gameOverCutScene;
  // Stays 0 without a timeline, so the window still opens, with no cut-scene before it.
  float duration = 0;
  if (timeline) {
    timeline->gameObject()->SetActive(true);
    timeline->Play();
    duration = timeline->duration();
  } else {
    LogWarning("No hay cinemática de fin de partida");
  }
  UpdateFog(true, 20, 30);
  co_await engine::WaitSeconds{duration};
  // With false the mode's own distances hold, so the two constants passed here do not shape the
  // fog.
  UpdateFog(false, kCutSceneFogStart, kCutSceneFogEnd);
  OnEndCutScene();
}

}  // namespace velorin
