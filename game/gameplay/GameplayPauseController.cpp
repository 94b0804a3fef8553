#include "game/gameplay/GameplayPauseController.h"

#include <string>

#include "engine/audio/AudioManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/ui/GameOverWindowController.h"
#include "game/ui/GameUIManager.h"
#include "game/ui/UIEventsManager.h"

namespace velorin {

void GameplayPauseController::Reflect(engine::TypeBuilder<GameplayPauseController>& t) {
  t.Field("window", &GameplayPauseController::window).Field("lifeAmountText", &GameplayPauseController::lifeAmountText);
}

void GameplayPauseController::Awake() {
  ClaimInstance();
}

void GameplayPauseController::OnDestroy() {
  ReleaseInstance();
}

GameplayPauseController::~GameplayPauseController() {
  ReleaseInstance();
}

void GameplayPauseController::Update() {
  // Escape is the desktop's pause key: it opens the window while the HUD's pause
  // button is there to press, and closes it again, as its buttons would.
  engine::Input* input = engine::Input::Of(engine());
  UIEventsManager* router = UIEventsManager::instance;
  if (!input || !router) return;
  // A pad's Start is its pause key; its B goes back to the game, as a window's back does.
  const engine::Gamepads& pads = input->gamepads();
  const bool toggle = input->GetKeyDown(kPauseKey) || pads.GetButtonDown(engine::GamepadButton::Start);
  const bool back = paused && pads.GetButtonDown(engine::GamepadButton::B);
  // The last pad pulled out mid-game: the game waits in the pause window, as it does for the background.
  const bool unplugged = !paused && pads.removedThisFrame() > 0 && !pads.connected();
  if (!toggle && !back && !unplugged) return;
  if (paused) {
    router->OnClickedUI("pause_continue", nullptr, UIEventsManager::kDefaultClickSound);
    return;
  }
  GameUIManager* hud = GameUIManager::instance;
  if (hud && hud->pauseButton && hud->pauseButton->activeInHierarchy())
    router->OnClickedUI("pause_clickbutton", nullptr, UIEventsManager::kDefaultClickSound);
}

void GameplayPauseController::OnPaused() {
  paused = true;
  if (window) window->SetActive(true);
  engine::Time::SetTimeScale(0);
  if (engine::AudioManager::instance) engine::AudioManager::instance->PauseAllSounds();
  if (lifeAmountText && GameManager::instance)
    lifeAmountText->SetText(std::to_string(GameManager::instance->currentLifes()));
}

void GameplayPauseController::OnContinue() {
  OnExitPause();
}

void GameplayPauseController::BackToMenu() {
  OnExitPause();
}

void GameplayPauseController::OnExitPause() {
  engine::Time::SetTimeScale(1);
  paused = false;
  if (window) window->SetActive(false);
  if (engine::AudioManager::instance) engine::AudioManager::instance->ResumeAllSounds();
}

void RegisterEndWindowTypes(engine::TypeRegistry& types) {
  types.RegisterComponent<GameplayPauseController>("GameplayPauseController");
  types.RegisterComponent<GameOverWindowController>("GameOverWindowController");
}

}  // namespace velorin
