#pragma once
// The window shown at the end of the game-over cut-scene. Its one button
// fades back to the menu in 2 s; the window stays on screen under the fade
// and is hidden once the screen is black.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/TypeRegistry.h"
#include "game/util/ManagerInstance.h"

namespace velorin {

class GameOverWindowController : public engine::Component, public ManagerInstance<GameOverWindowController> {
 public:
  static constexpr float kBackToMenuFade = 2.0f;

  const char* typeName() const override { return "GameOverWindowController"; }

  engine::Handle<engine::GameObject> window;

  void ShowWindow();
  void HideWindow();
  // "gameover_backtomenu": fade to the menu, hide the window when it is black.
  void OnBackToMenu();
  // Run by name (delayed call "CloseWindowDelayed").
  void CloseWindowDelayed();

  static void Reflect(engine::TypeBuilder<GameOverWindowController>& t);

  void Awake() override;
  void OnDestroy() override;
  ~GameOverWindowController() override;
};

}  // namespace velorin
