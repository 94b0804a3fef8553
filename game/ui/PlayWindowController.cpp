#include "game/ui/PlayWindowController.h"

#include "engine/core/Transform.h"
#include "game/core/GameManager.h"

namespace velorin {

void GameModeButton::Reflect(engine::TypeBuilder<GameModeButton>& t) {
  t.Field("button", &GameModeButton::button).Field("gameMode", &GameModeButton::gameMode);
}

void GameModeRuleUI::Reflect(engine::TypeBuilder<GameModeRuleUI>& t) {
  t.Field("content", &GameModeRuleUI::content);
}

void PlayWindowController::Reflect(engine::TypeBuilder<PlayWindowController>& t) {
  t.Field("window", &PlayWindowController::window)
      .Field("gameModeButtons", &PlayWindowController::gameModeButtons)
      .Field("backgroundContent", &PlayWindowController::backgroundContent)
      .Field("foregroundContent", &PlayWindowController::foregroundContent)
      .Field("gameModeRules", &PlayWindowController::gameModeRules)
      .Field("selectedGameModeColor", &PlayWindowController::selectedGameModeColor)
      .Field("notSelectedGameModeColor", &PlayWindowController::notSelectedGameModeColor);
}

void PlayWindowController::Awake() {
  instance = this;
}

void PlayWindowController::OnDestroy() {
  if (instance == this) instance = nullptr;
}

PlayWindowController::~PlayWindowController() {
  if (instance == this) instance = nullptr;
}

void PlayWindowController::ShowWindow() {
  if (window) window->SetActive(true);
  if (GameManager::instance) OnSelectGameMode(GameManager::instance->selectedGameMode, true);
}

void PlayWindowController::CloseWindow() {
  if (window) window->SetActive(false);
}

const GameModeButton* PlayWindowController::GetCurrentGameModeButton() const {
  if (!GameManager::instance) return nullptr;
  for (const GameModeButton& b : gameModeButtons)
    if (b.gameMode == GameManager::instance->selectedGameMode) return &b;
  return nullptr;
}

void PlayWindowController::OnSelectGameMode(GameMode mode, bool forceSelect) {
  GameManager* gm = GameManager::instance;
  if (!gm) {
    LogError("No hay GameManager para elegir el modo de juego");
    return;
  }
  if (!forceSelect && mode == gm->selectedGameMode) return;
  gm->OnChangeSelectedGameMode(mode);
  for (const GameModeButton& b : gameModeButtons) {
    if (!b.button) continue;
    if (backgroundContent) {
      b.button->transform()->SetParent(backgroundContent.get(), false);
      b.button->transform()->SetAsFirstSibling();
    }
  }
  for (const GameModeRuleUI& r : gameModeRules)
    if (r.content) r.content->SetActive(false);
  OnSelectNewGameMode(mode);
}

void PlayWindowController::OnSelectNewGameMode(GameMode mode) {
  const GameModeButton* current = GetCurrentGameModeButton();
  if (current && current->button && foregroundContent) {
    current->button->transform()->SetParent(foregroundContent.get(), false);
    current->button->transform()->SetAsFirstSibling();
  }
  (void)mode;
}

void RegisterMenuTypes(engine::TypeRegistry& types) {
  types.RegisterRecord<GameModeButton>("GameModeButton");
  types.RegisterRecord<GameModeRuleUI>("GameModeRuleUI");
  types.RegisterComponent<PlayWindowController>("PlayWindowController");
}

}  // namespace velorin
