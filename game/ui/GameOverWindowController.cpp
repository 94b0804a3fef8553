/*
 * Shows and hides the game-over window and, on the way back to the menu, pairs the fade with a
 * delayed hide of the same length.
 */
#include "game/ui/GameOverWindowController.h"

#include "game/GameScenes.h"
#include "game/core/TransitionManager.h"

namespace velorin {

void GameOverWindowController::Reflect(engine::TypeBuilder<GameOverWindowController>& t) {
  t.Field("window", &GameOverWindowController::window);
}

void GameOverWindowController::Awake() {
  ClaimInstance();
}

void GameOverWindowController::OnDestroy() {
  ReleaseInstance();
}

GameOverWindowController::~GameOverWindowController() {
  ReleaseInstance();
}

void GameOverWindowController::ShowWindow() {
  if (window) window->SetActive(true);
}

void GameOverWindowController::HideWindow() {
  if (window) window->SetActive(false);
}

void GameOverWindowController::OnBackToMenu() {
  // Stops before the hide is scheduled, so the window and its button stay usable when no fade can
  // start.
  if (!TransitionManager::instance) {
    LogError("No hay TransitionManager para volver al menú");
    return;
  }
  // The fade and the delayed hide share kBackToMenuFade, so changing one length alone would
  // uncover or keep the window at the wrong moment.
  TransitionManager::instance->FadeOut(kMenuScene, kBackToMenuFade);
  // The window stays under the fade and goes once the screen is black.
  if (!IsInvoking("CloseWindowDelayed"))
    Invoke("CloseWindowDelayed", kBackToMenuFade, [this] { CloseWindowDelayed(); });
}

void GameOverWindowController::CloseWindowDelayed() {
  HideWindow();
}

}  // namespace velorin
