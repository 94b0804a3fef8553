/*
 * Drives the game-mode tabs and the rule lines of the play window. Opening the window or pressing
 * a tab leads to OnSelectGameMode, which tells the game manager, resets the tabs and rule lines,
 * and then has OnSelectNewGameMode raise the chosen tab and fill in its rules. The selection lives
 * in the game manager, so it must be updated before the tab is looked up. Registration of the
 * menu's types is here too.
 */
#include "game/ui/PlayWindowController.h"

#include "engine/core/Transform.h"
#include "engine/text/Localization.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/ui/CreditsWindowController.h"
#include "game/ui/CustomCheckboxBehaviour.h"
#include "game/ui/CustomSlider.h"
#include "game/ui/LanguageWindowController.h"
#include "game/ui/MenuSettingsWindowController.h"
#include "game/ui/RateButtonBehaviour.h"
#include "game/ui/UIEventsManager.h"

namespace velorin {

void GameModeButton::Reflect(engine::TypeBuilder<GameModeButton>& t) {
  t.Field("button", &GameModeButton::button).Field("gameMode", &GameModeButton::gameMode);
}

void GameModeRuleUI::Reflect(engine::TypeBuilder<GameModeRuleUI>& t) {
  t.Field("content", &GameModeRuleUI::content).Field("ruleText", &GameModeRuleUI::ruleText);
}

namespace {
// An object without an image is left as it is.
void Colour(engine::GameObject* button, const engine::Color& color) {
  if (auto* image = button->GetComponent<engine::ui::Image>()) image->color = color;
}

// With no localization loaded the key itself is shown.
std::string Translate(const std::string& key) {
  engine::Localization* loc = engine::Localization::current();
  return loc ? loc->Translate(key) : key;
}
}  // namespace

void PlayWindowController::Reflect(engine::TypeBuilder<PlayWindowController>& t) {
  t.Base<MenuWindow>()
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
  MenuWindow::ShowWindow();
  // Forced, because the stored mode is normally the one already selected and would otherwise be
  // skipped, leaving the tabs and rules unbuilt.
  if (GameManager::instance) OnSelectGameMode(GameManager::instance->selectedGameMode, true);
}

// The pointer refers into gameModeButtons, so it must not be kept across a change to that vector.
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
  // Goes first because GetCurrentGameModeButton compares the tabs with the manager's selection,
  // not with the mode passed here.
  gm->OnChangeSelectedGameMode(mode);
  for (const GameModeButton& b : gameModeButtons) {
    if (!b.button) continue;
    if (backgroundContent) {
      b.button->transform()->SetParent(backgroundContent.get(), false);
      // Each tab is put before the ones already moved, so tabs listed A, B, C end up as siblings
      // C, B, A.
      b.button->transform()->SetAsFirstSibling();
    }
    Colour(b.button.get(), notSelectedGameModeColor);
  }
  // Hiding all the lines first keeps a mode with two rules from showing the third line of the mode
  // before it.
  for (const GameModeRuleUI& r : gameModeRules)
    if (r.content) r.content->SetActive(false);
  OnSelectNewGameMode(mode);
}

void PlayWindowController::OnSelectNewGameMode(GameMode mode) {
  const GameModeButton* current = GetCurrentGameModeButton();
  // Without a foreground parent the chosen tab stays where it is, but it still gets its colour
  // below.
  if (current && current->button && foregroundContent) {
    current->button->transform()->SetParent(foregroundContent.get(), false);
    current->button->transform()->SetAsFirstSibling();
  }
  if (current && current->button) Colour(current->button.get(), selectedGameModeColor);
  const GameModeData* data = GameManager::instance ? GameManager::instance->GetGameModeData(mode) : nullptr;
  if (!data) {
    LogWarning(std::string("No hay reglas para el modo ") + std::string(ToString(mode)));
    return;
  }
  if (data->rules.size() > gameModeRules.size())
    LogWarning("La ventana de juego tiene menos líneas que reglas el modo " + std::string(ToString(mode)));
  // The shorter list sets the end: five rules and four lines show the first four, after the
  // warning above.
  for (std::size_t i = 0; i < data->rules.size() && i < gameModeRules.size(); ++i) {
    const GameModeRuleUI& line = gameModeRules[i];
    // Index 1 is the second line, the one GHOST replaces. The conditional yields a temporary
    // string, which the const reference keeps alive for the rest of the loop body.
    const std::string& key = (mode == GameMode::GHOST && i == 1) ? std::string(kGhostNoAdsRule) : data->rules[i].str();
    if (line.content) line.content->SetActive(true);
    if (line.ruleText) line.ruleText->SetText(Translate(key));
  }
}

void RegisterMenuTypes(engine::TypeRegistry& types) {
  // The two records are plain structs held in PlayWindowController's lists, so they are registered
  // as records and not as components.
  types.RegisterRecord<GameModeButton>("GameModeButton");
  types.RegisterRecord<GameModeRuleUI>("GameModeRuleUI");
  types.RegisterComponent<PlayWindowController>("PlayWindowController");
  types.RegisterComponent<MenuSettingsWindowController>("MenuSettingsWindowController");
  types.RegisterComponent<LanguageWindowController>("LanguageWindowController");
  types.RegisterComponent<CreditsWindowController>("CreditsWindowController");
  types.RegisterComponent<CustomCheckboxBehaviour>("CustomCheckboxBehaviour");
  types.RegisterComponent<LanguageCheckBoxBehaviour>("LanguageCheckBoxBehaviour");
  types.RegisterComponent<CustomSlider>("CustomSlider");
  types.RegisterComponent<UIEventsManager>("UIEventsManager");
  types.RegisterComponent<UIButtonBehaviour>("UIButtonBehaviour");
  types.RegisterComponent<RateButtonBehaviour>("RateButtonBehaviour");
}

}  // namespace velorin
