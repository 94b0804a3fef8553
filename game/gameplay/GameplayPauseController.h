#pragma once
// The pause window of a gameplay scene: opened by the pause button (Escape,
// a pad's Start) or when the app goes to the background or the last pad is
// pulled out during play. While it is open game time
// stands still (time scale 0) and every playing sound is held; it shows the
// lives left and closes on its continue or back-to-menu button.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/TypeRegistry.h"
#include "game/util/ManagerInstance.h"

namespace engine::ui {
class Text;
}

namespace velorin {

class GameplayPauseController : public engine::Component, public ManagerInstance<GameplayPauseController> {
 public:
  static constexpr const char* kPauseKey = "escape";

  const char* typeName() const override { return "GameplayPauseController"; }

  // The window is open; the advert handling keeps time frozen after an advert while it is.
  bool paused = false;
  engine::Handle<engine::GameObject> window;
  engine::Handle<engine::ui::Text> lifeAmountText;

  // Opens the window, freezes time and sounds, shows the lives left.
  void OnPaused();
  // The continue button: closes the window.
  void OnContinue();
  // The back-to-menu button: closes the window (time runs again) before the
  // gameplay controller fades to the menu.
  void BackToMenu();
  void OnExitPause();

  static void Reflect(engine::TypeBuilder<GameplayPauseController>& t);

  void Awake() override;
  void Update() override;
  void OnDestroy() override;
  ~GameplayPauseController() override;
};

// Registers the pause and game-over windows with the registry.
void RegisterEndWindowTypes(engine::TypeRegistry& types);

}  // namespace velorin
