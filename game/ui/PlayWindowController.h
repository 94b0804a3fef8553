#pragma once
// The menu's play window: the four game-mode tabs, the rule lines of the
// chosen mode and the button that starts a new game. The chosen mode is kept
// by the game manager (stored as "selected_gamemode") and preselected when
// the window opens. The window's two tab colours are also the colours of
// every other tab-like button of the interface.

#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/TypeRegistry.h"
#include "game/core/GameTypes.h"
#include "game/ui/MenuWindow.h"

namespace engine::ui {
class Text;
}

namespace velorin {

// One mode tab: an object with an image, and the mode it selects.
struct GameModeButton {
  engine::Handle<engine::GameObject> button;
  GameMode gameMode = GameMode::NORMAL;

  static void Reflect(engine::TypeBuilder<GameModeButton>& t);
};

// One rule line: its object and its label.
struct GameModeRuleUI {
  engine::Handle<engine::GameObject> content;
  engine::Handle<engine::ui::Text> ruleText;

  static void Reflect(engine::TypeBuilder<GameModeRuleUI>& t);
};

class PlayWindowController : public MenuWindow {
 public:
  static inline PlayWindowController* instance = nullptr;
  // GHOST shows this term on its second rule line instead of its own.
  static constexpr const char* kGhostNoAdsRule = "ghost_rule3_noads";

  const char* typeName() const override { return "PlayWindowController"; }

  std::vector<GameModeButton> gameModeButtons;
  engine::Handle<engine::Transform> backgroundContent;  // parent of the unselected tabs
  engine::Handle<engine::Transform> foregroundContent;  // parent of the selected tab, drawn in front
  std::vector<GameModeRuleUI> gameModeRules;            // in display order
  engine::Color selectedGameModeColor = engine::Color::FromBytes(242, 180, 90);
  engine::Color notSelectedGameModeColor = engine::Color::FromBytes(72, 64, 104);

  // "playsettings_clickopen": shows the window with the stored mode, rebuilt.
  void ShowWindow() override;
  // "playsettings_clickclose", and after "playsettings_clickplay": MenuWindow's.
  // The mode tabs (not forced); ShowWindow forces, so the tabs and rules are
  // rebuilt even when the mode is already selected.
  void OnSelectGameMode(GameMode mode, bool forceSelect);
  // The first tab of the game manager's selected mode, or nullptr.
  const GameModeButton* GetCurrentGameModeButton() const;

  static void Reflect(engine::TypeBuilder<PlayWindowController>& t);

  void Awake() override;
  void OnDestroy() override;
  ~PlayWindowController() override;

 private:
  void OnSelectNewGameMode(GameMode mode);
};

// Registers the menu and button components of game/ui with the registry.
void RegisterMenuTypes(engine::TypeRegistry& types);

}  // namespace velorin
