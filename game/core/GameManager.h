#pragma once
// The one component that lives for the whole run: the player's settings
// (read from the settings store and applied to the audio, the localisation
// and the interface), the selected game mode and hint type, the lives and
// flags of the game in progress, the map from game scenes to build indices,
// and the entry points of the scene flow that the transitions call.
//
// Made by the configuration scene; survives every scene load. Reached
// through `instance`, which is cleared when it is destroyed.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Signal.h"
#include "engine/core/TypeRegistry.h"
#include "game/core/ExternalLinks.h"
#include "game/core/GameModeData.h"
#include "game/core/GameTypes.h"
#include "game/core/SettingChange.h"
#include "game/util/ManagerInstance.h"

namespace velorin {

class GameManager : public engine::Component, public ManagerInstance<GameManager, InstancePolicy::FirstWins> {
 public:
  // Keys of the settings store.
  static constexpr const char* selectedGameModeKey = "selected_gamemode";
  static constexpr const char* selectedHintTypeKey = "selected_hinttype";
  static constexpr const char* tutorialEnabledKey = "tutorial_enabled";
  static constexpr const char* bloodEnabledKey = "blood_enabled";
  static constexpr const char* lightEffectsEnabledKey = "lighteffects_enabled";
  static constexpr const char* captionsEnabledKey = "captions_enabled";
  static constexpr const char* soundVolumeKey = "sound_volume";
  static constexpr const char* musicVolumeKey = "music_volume";
  static constexpr const char* sensibilityKey = "sensibility";
  static constexpr const char* transparencyKey = "transparency";
  static constexpr const char* joystickKey = "joystick";
  static constexpr const char* graphicsQualityKey = "graphics_quality";
  static constexpr const char* selectedLanguageKey = "language";
  static constexpr const char* tutorialCompletedKey = "tutorial_completed";
  static constexpr const char* gameCompletedKey = "game_completed";

  // Store pages. Only the Android ones are opened on this build.
  static constexpr const char* gPlayURL = links::kGamePlayStore;
  static constexpr const char* appStoreURL = links::kGameAppStore;
  static constexpr const char* chapter_two_gplay = links::kChapterTwoPlayStore;
  static constexpr const char* chapter_two_appStore = links::kChapterTwoAppStore;

  // Settings, as last read or changed.
  bool tutorialEnabled = false;
  bool bloodEnabled = false;
  bool lightEffectsEnabled = false;
  bool captionsEnabled = false;
  int selectedGraphics = 0;
  int selectedLanguage = 0;
  float sensibility = 0;
  float interfaceTransparency = 0;
  float joystick_size = 0;
  float musicVolume = 0;
  float soundVolume = 0;
  GameMode selectedGameMode = GameMode::NORMAL;
  HintType selectedHintType = HintType::PUZLE;

  // Authored.
  std::vector<GameModeData> gameModes;
  bool logEnabled = false;

  // The game in progress.
  bool gameover = false;
  bool playerCatched = false;
  bool gameCompleted = false;
  int usedLifesAmount = 0;
  int totalLifeAmount = 3;
  int currentLifes() const { return totalLifeAmount - usedLifesAmount; }

  const char* typeName() const override { return "GameManager"; }
  static void Reflect(engine::TypeBuilder<GameManager>& t);

  // Reads every setting (at creation).
  void Initialize();

  // Told each time a setting is read or changed.
  engine::Signal<const SettingChange&> settingChanged;
  // Listens to settingChanged and hears at once every setting read so far,
  // so a listener that comes later starts from the stored values. Returns
  // the id to give DisconnectSettings.
  int ConnectSettings(std::function<void(const SettingChange&)> listener);
  // The graphics level of a first run: the one the renderer recommends for this machine.
  int DefaultGraphics();
  void DisconnectSettings(int id) { settingChanged.RemoveListener(id); }

  // Settings. A type outside the tables reads as 0 and writes nothing.
  int GetSettingsValue(CheckBoxType type);
  void SetSettingsValue(CheckBoxType type, int value);
  float GetSettingsValue(SliderType type);
  void SetSettingsValue(SliderType type, float value);
  // Sets selectedLanguage from an English language name; unknown names give English (1).
  void SelectCurrentLanguageByName(const std::string& languageName);
  // Applies selectedLanguage to the localisation; with reloadScene the menu
  // is faded out and loaded again in the new language.
  void OnSelectLanguage(bool reloadScene);
  // The English name of a language id, or "" outside 1..7.
  static const char* LanguageName(int languageId);

  void OnChangeSelectedGameMode(GameMode mode);
  void OnChangeSelectedHintType(HintType type);
  // The rules of a mode, or nullptr when gameModes has no entry for it.
  const GameModeData* GetGameModeData(GameMode mode) const;

  // Scene registry.
  GameScene CurrentScene() const;
  int GetSceneID(GameScene scene) const;
  GameScene GetScene(int sceneID) const;

  // Scene flow.
  void LoadGameScene();
  void OnChangeGameplayScene(int gameplayScene, float fadeOutTime);
  void OnMenuSceneFinished() {}
  void OnMenuSceneLoaded();
  void OnGameplaySceneFinished();
  void OnGameplaySceneLoaded();
  void OnEndMusicMenu();

  // Tutorial, forwarded between the tutorial and the gameplay controller.
  void OnStartTutorial();
  void OnFinishTutorial();
  void OnFinishSceneTutorial();

  // The game in progress.
  void OnPlayerCatched();
  void OnGameOver();
  void OnCompleteGame();

  void OpenRateURL();
  void OnClickChapterTwo();
  // Erases every key of the settings store.
  void DeletePrefs();

  void Awake() override;
  void OnDestroy() override;
  ~GameManager() override;

 private:
  // Tells the listeners, and remembers the value for those that connect later.
  void Tell(CheckBoxType type, int value);
  void Tell(SliderType type, float value);
  // The localisation's current language name (English without one).
  std::string CurrentLocalizationLanguage() const;
  // Sets the localisation's and the voice lines' language.
  void ApplyLanguage(const std::string& languageName);
  // The language the localisation chose from the system's locale.
  void FollowLocaleLanguage();

  std::vector<SettingChange> told_;  // the last value of each setting told
};

// Registers the game manager and its records with the registry.
void RegisterGameManagerTypes(engine::TypeRegistry& types);

}  // namespace velorin
