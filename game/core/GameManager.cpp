/*
 * Holds the state of a run and the player's settings, and steers the changes between the menu and
 * gameplay scenes. Settings pass from the store into members and then to listeners through Tell;
 * the last value told of each is kept for listeners that connect later. Scene changes go through
 * the transition manager, and the loaded and finished hooks then call the gameplay host and raise
 * the matching events. The instance survives scene loads, so lives, captures and completion carry
 * over until LoadGameScene resets them.
 */
#include "game/core/GameManager.h"

#include <array>

#include "engine/audio/AudioManager.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/SettingsStore.h"
#include "engine/render/RenderSystem.h"
#include "engine/text/Localization.h"
#include "game/GameScenes.h"
#include "game/core/CaptureRules.h"
#include "game/core/GameEvents.h"
#include "game/core/GameplayHost.h"
#include "game/core/SettingsApplier.h"
#include "game/core/TransitionManager.h"

namespace velorin {
namespace {

// A language's id is its place here plus one, and that id is what the settings store. Reordering
// the names would change the meaning of stored choices, so new ones belong at the end.
constexpr std::array<const char*, 7> kLanguageNames = {"English", "Spanish", "Russian", "Portuguese",
                                                       "German",  "Chinese", "French"};

// Defaults of a first run.
constexpr int kDefaultTutorial = 1;
constexpr int kDefaultBlood = 1;
constexpr int kDefaultLightEffects = 0;
constexpr int kDefaultCaptions = 0;
constexpr int kDefaultGraphics = 2;
constexpr int kDefaultLanguage = 1;
constexpr float kDefaultMusic = 0.5f;
constexpr float kDefaultSound = 0.5f;
constexpr float kDefaultSensibility = 15;
constexpr float kDefaultTransparency = 0;
constexpr float kDefaultJoystick = 0.75f;

constexpr float kMenuMusicFadeOut = 1;
constexpr float kNewGameFadeOut = 1;
constexpr float kLanguageReloadFadeOut = 0.5f;

engine::SettingsStore& Store() {
  // Needs a living engine; the instance is not checked.
  return engine::Engine::instance->settings();
}

}  // namespace

void GameManager::Reflect(engine::TypeBuilder<GameManager>& t) {
  t.Field("gameModes", &GameManager::gameModes).Field("logEnabled", &GameManager::logEnabled, false);
}

void RegisterGameManagerTypes(engine::TypeRegistry& types) {
  types.RegisterRecord<GameModeData>("GameModeData");
  types.RegisterComponent<GameManager>("GameManager");
  types.RegisterComponent<SettingsApplier>("SettingsApplier", [](engine::TypeBuilder<SettingsApplier>&) {});
}

void GameManager::Awake() {
  if (!ClaimInstance()) {
    // A second copy (its scene opened again) stays inert: the first keeps the run.
    LogWarning("ya existe un GameManager; este queda inactivo");
    return;
  }
  // The run's state must outlast the scene that holds this object.
  engine().DontDestroyOnLoad(gameObject());
  if (logEnabled) LogInfo("Game Manager inicializado!");
  Initialize();
  // A scene opened directly, without the start-up scene's transitions, starts the run over.
  if (!TransitionManager::instance) engine().scenes().LoadScene(kStartupScene);
}

void GameManager::OnDestroy() {
  ReleaseInstance();
}

GameManager::~GameManager() {
  ReleaseInstance();
}

// Loads the stored choices into members. A mode or hint number that names no enumerator is
// replaced in memory only; the store keeps it, so the warning comes back at the next start until
// the player chooses again.
void GameManager::Initialize() {
  engine::SettingsStore& store = Store();
  int mode = store.GetInt(selectedGameModeKey, int(GameMode::NORMAL));
  if (ToString(GameMode(mode)).empty()) {
    LogWarning(
        engine::Str("settings: \"", selectedGameModeKey, "\" = ", mode, " no es un modo de juego; se usa NORMAL"));
    mode = int(GameMode::NORMAL);
  }
  selectedGameMode = GameMode(mode);
  int hint = store.GetInt(selectedHintTypeKey, int(HintType::PUZLE));
  if (ToString(HintType(hint)).empty()) {
    LogWarning(
        engine::Str("settings: \"", selectedHintTypeKey, "\" = ", hint, " no es un tipo de pista; se usa PUZLE"));
    hint = int(HintType::PUZLE);
  }
  selectedHintType = HintType(hint);

  // Called for their effect, not their result: each call fills its member and tells the listeners.
  for (CheckBoxType c : {CheckBoxType::BLOOD, CheckBoxType::GRAPHICS_QUALITY, CheckBoxType::LIGHT_EFFECTS,
                         CheckBoxType::TUTORIAL, CheckBoxType::LANGUAGE, CheckBoxType::CAPTIONS})
    GetSettingsValue(c);
  // The joystick too, so a stored size shows from the first frame of play, not
  // only once its slider has been seen.
  for (SliderType s :
       {SliderType::INTERFACE, SliderType::MUSIC, SliderType::SOUND, SliderType::SENSIBILITY, SliderType::JOYSTICK})
    GetSettingsValue(s);
}

int GameManager::DefaultGraphics() {
  const engine::RenderSystem* render = engine::RenderSystem::Of(engine());
  // A renderer that is absent or not drawing has no recommendation to give, so the fixed level is
  // used.
  return render && render->drawing() ? render->RecommendedQualityLevel() : kDefaultGraphics;
}

// Replays the last value of each setting before connecting, so a late listener needs no separate
// first read. The listener must not change a setting during the replay, because Tell edits the
// list being walked.
int GameManager::ConnectSettings(std::function<void(const SettingChange&)> listener) {
  for (const SettingChange& c : told_) listener(c);
  return settingChanged.AddListener(std::move(listener));
}

void GameManager::Tell(CheckBoxType type, int value) {
  SettingChange change{type, value, float(value)};
  // Drops the older entry for this setting, so the list holds at most one per setting: blood told
  // as 1 and then 0 leaves only the 0.
  std::erase_if(told_, [&](const SettingChange& c) { return c.Is(type); });
  told_.push_back(change);
  settingChanged.Invoke(change);
}

void GameManager::Tell(SliderType type, float value) {
  // A slider has no whole-number form, so the integer part stays 0 and listeners read the float.
  SettingChange change{type, 0, value};
  std::erase_if(told_, [&](const SettingChange& c) { return c.Is(type); });
  told_.push_back(change);
  settingChanged.Invoke(change);
}

// Reading also applies: the member is updated and listeners are told, even if the value is
// unchanged. For the on/off settings only 1 means on; a stored 2 turns the member off, though
// listeners still receive 2.
int GameManager::GetSettingsValue(CheckBoxType type) {
  engine::SettingsStore& store = Store();
  int v = 0;
  switch (type) {
    case CheckBoxType::TUTORIAL:
      v = store.GetInt(tutorialEnabledKey, kDefaultTutorial);
      tutorialEnabled = v == 1;
      break;
    case CheckBoxType::BLOOD:
      v = store.GetInt(bloodEnabledKey, kDefaultBlood);
      bloodEnabled = v == 1;
      break;
    case CheckBoxType::LIGHT_EFFECTS:
      v = store.GetInt(lightEffectsEnabledKey, kDefaultLightEffects);
      lightEffectsEnabled = v == 1;
      break;
    case CheckBoxType::CAPTIONS:
      v = store.GetInt(captionsEnabledKey, kDefaultCaptions);
      captionsEnabled = v == 1;
      break;
    case CheckBoxType::GRAPHICS_QUALITY:
      // Until the player picks one, the level the renderer recommends for this machine.
      v = selectedGraphics = store.GetInt(graphicsQualityKey, DefaultGraphics());
      break;
    case CheckBoxType::LANGUAGE:
      if (!store.HasKey(selectedLanguageKey)) {
        // No choice stored yet: the localisation keeps the language it chose itself.
        FollowLocaleLanguage();
      } else if (int stored = store.GetInt(selectedLanguageKey, kDefaultLanguage); *LanguageName(stored) == 0) {
        LogWarning(engine::Str("settings: \"", selectedLanguageKey, "\" = ", stored,
                               " no es un idioma; se usa el del sistema"));
        FollowLocaleLanguage();
      } else {
        selectedLanguage = stored;
        // False, because this is only a read; reloading the menu from here would interrupt
        // start-up.
        OnSelectLanguage(false);
      }
      v = selectedLanguage;
      break;
    // An unhandled type returns 0 and tells nobody.
    default: return 0;
  }
  Tell(type, v);
  return v;
}

// Takes the language from the localisation and brings the id and the spoken audio in line with it.
// Nothing is stored, so the system's language is followed again at the next start.
void GameManager::FollowLocaleLanguage() {
  std::string name = CurrentLocalizationLanguage();
  SelectCurrentLanguageByName(name);
  if (engine::AudioManager* audio = engine::AudioManager::instance) audio->SetLanguage(name);
}

// Stores the value, updates the member, then tells the listeners. No range check is made here, so
// the caller must pass a value the setting knows.
void GameManager::SetSettingsValue(CheckBoxType type, int value) {
  engine::SettingsStore& store = Store();
  switch (type) {
    case CheckBoxType::TUTORIAL:
      store.SetInt(tutorialEnabledKey, value);
      tutorialEnabled = value == 1;
      break;
    case CheckBoxType::BLOOD:
      store.SetInt(bloodEnabledKey, value);
      bloodEnabled = value == 1;
      break;
    case CheckBoxType::LIGHT_EFFECTS:
      store.SetInt(lightEffectsEnabledKey, value);
      lightEffectsEnabled = value == 1;
      break;
    case CheckBoxType::CAPTIONS:
      store.SetInt(captionsEnabledKey, value);
      captionsEnabled = value == 1;
      break;
    case CheckBoxType::GRAPHICS_QUALITY:
      store.SetInt(graphicsQualityKey, value);
      selectedGraphics = value;
      break;
    case CheckBoxType::LANGUAGE:
      store.SetInt(selectedLanguageKey, value);
      selectedLanguage = value;
      // Told before the language is applied and the menu reload begins; the return below keeps it
      // from being told twice.
      Tell(type, value);
      OnSelectLanguage(true);
      GameEvents::Of(engine()).languageChanged.Invoke();
      return;
    default: return;
  }
  Tell(type, value);
}

float GameManager::GetSettingsValue(SliderType type) {
  engine::SettingsStore& store = Store();
  float v = 0;
  switch (type) {
    case SliderType::MUSIC: v = musicVolume = store.GetFloat(musicVolumeKey, kDefaultMusic); break;
    case SliderType::SOUND: v = soundVolume = store.GetFloat(soundVolumeKey, kDefaultSound); break;
    case SliderType::SENSIBILITY: v = sensibility = store.GetFloat(sensibilityKey, kDefaultSensibility); break;
    case SliderType::INTERFACE:
      v = interfaceTransparency = store.GetFloat(transparencyKey, kDefaultTransparency);
      break;
    case SliderType::JOYSTICK: v = joystick_size = store.GetFloat(joystickKey, kDefaultJoystick); break;
    default: return 0;
  }
  Tell(type, v);
  return v;
}

void GameManager::SetSettingsValue(SliderType type, float value) {
  const char* key = nullptr;
  switch (type) {
    case SliderType::MUSIC: key = musicVolumeKey; break;
    case SliderType::SOUND: key = soundVolumeKey; break;
    case SliderType::SENSIBILITY: key = sensibilityKey; break;
    case SliderType::INTERFACE: key = transparencyKey; break;
    case SliderType::JOYSTICK: key = joystickKey; break;
  }
  // A type without a key stores nothing and tells nobody.
  if (!key) return;
  Store().SetFloat(key, value);
  // Reading back applies the new value exactly as at start-up.
  GetSettingsValue(type);
}

// Ids run from 1 to 7: 1 gives "English", 7 gives "French", while 0 and 8 give an empty string.
// The result is never null, so callers may test its first character.
const char* GameManager::LanguageName(int languageId) {
  if (languageId < 1 || languageId > int(kLanguageNames.size())) return "";
  return kLanguageNames[std::size_t(languageId - 1)];
}

void GameManager::SelectCurrentLanguageByName(const std::string& languageName) {
  // A name missing from the table leaves the id at 1, English.
  selectedLanguage = 1;
  for (int id = 1; id <= int(kLanguageNames.size()); ++id)
    if (languageName == LanguageName(id)) selectedLanguage = id;
}

std::string GameManager::CurrentLocalizationLanguage() const {
  engine::Localization* localization = engine::Localization::current();
  return localization ? localization->currentLanguage() : "English";
}

// Text and audio are switched together; either one may be absent without holding back the other.
void GameManager::ApplyLanguage(const std::string& languageName) {
  if (engine::Localization* localization = engine::Localization::current())
    localization->SetCurrentLanguage(languageName);
  if (engine::AudioManager* audio = engine::AudioManager::instance) audio->SetLanguage(languageName);
}

void GameManager::OnSelectLanguage(bool reloadScene) {
  std::string name = LanguageName(selectedLanguage);
  // An id outside the table changes neither text nor audio and reloads nothing.
  if (name.empty()) {
    LogWarning(engine::Str("idioma desconocido: ", selectedLanguage));
    return;
  }
  ApplyLanguage(name);
  if (!reloadScene) return;
  if (TransitionManager::instance) {
    // The menu is loaded again so that it is built anew in the chosen language.
    TransitionManager::instance->FadeOut(kMenuScene, kLanguageReloadFadeOut);
  } else {
    LogWarning("no hay TransitionManager; el menú se recarga sin fundido");
    engine().scenes().LoadScene(kMenuScene);
  }
}

void GameManager::OnChangeSelectedGameMode(GameMode mode) {
  selectedGameMode = mode;
  Store().SetInt(selectedGameModeKey, int(mode));
}

void GameManager::OnChangeSelectedHintType(HintType type) {
  selectedHintType = type;
  Store().SetInt(selectedHintTypeKey, int(type));
}

// The pointer refers into `gameModes`, so it holds only while that list is unchanged. Null means
// the mode has no authored data; with duplicates the first entry wins.
const GameModeData* GameManager::GetGameModeData(GameMode mode) const {
  for (const GameModeData& d : gameModes)
    if (d.mode == mode) return &d;
  return nullptr;
}

GameScene GameManager::CurrentScene() const {
  int index = engine::Engine::instance ? engine::Engine::instance->scenes().GetActiveScene().buildIndex : -1;
  // An index that belongs to no game scene counts as the menu.
  return GameSceneAt(index).value_or(GameScene::MENU);
}

// Returns the negative index after logging it, so the caller has to check before loading.
int GameManager::GetSceneID(GameScene scene) const {
  int index = BuildIndexOf(scene);
  if (index < 0) LogError("No se ha encontrado la escena para cargar...");
  return index;
}

// An unknown id falls back to the neighbourhood as well, so the result is always a gameplay scene.
GameScene GameManager::GetScene(int sceneID) const {
  // The menu and the scenes before it are no place to be sent to.
  std::optional<GameScene> scene = GameSceneAt(sceneID);
  return scene && *scene != GameScene::MENU ? *scene : GameScene::BARRIO;
}

// Begins a new game: the menu music and the screen fade out side by side, one second each, and the
// counters of the previous run are cleared. OnEndMusicMenu is reached only through the music
// fade's callback, so without an audio manager it is not called from here.
void GameManager::LoadGameScene() {
  if (engine::AudioManager* audio = engine::AudioManager::instance) {
    // The callback runs later, so it holds a handle and checks that the manager still exists.
    engine::Handle<GameManager> self(this);
    audio->playlistController().FadeToVolume(0, kMenuMusicFadeOut, [self] {
      if (self) self->OnEndMusicMenu();
    });
  }
  OnChangeGameplayScene(kNeighbourhoodScene, kNewGameFadeOut);
  gameover = false;
  playerCatched = false;
  gameCompleted = false;
  usedLifesAmount = 0;
}

void GameManager::OnChangeGameplayScene(int gameplayScene, float fadeOutTime) {
  // Without transitions the scene is still loaded, only with no fade.
  if (!TransitionManager::instance) {
    LogError(engine::Str("no hay TransitionManager para cargar la escena ", gameplayScene));
    engine().scenes().LoadScene(gameplayScene);
    return;
  }
  TransitionManager::instance->FadeOut(gameplayScene, fadeOutTime);
}

void GameManager::OnMenuSceneLoaded() {
  // Only a previous scene with an index above the menu's counts as a game; arriving from a
  // start-up scene resets nothing.
  if (TransitionManager::instance && TransitionManager::instance->previousScene > kMenuScene) {
    // Back from a game: the items and the view hear it and reset.
    GameEvents::Of(engine()).returnedToMenu.Invoke();
  }
  GameEvents::Of(engine()).sceneArrived.Invoke(GameScene::MENU);
}

void GameManager::OnGameplaySceneFinished() {
  // The host closes its scene first, and listeners hear of it afterwards. CurrentScene reads the
  // active scene, so this has to run before another one becomes active.
  if (GameplayHost::current) GameplayHost::current->OnCloseGameplayScene();
  GameEvents::Of(engine()).sceneLeft.Invoke(CurrentScene());
}

void GameManager::OnGameplaySceneLoaded() {
  if (GameplayHost::current)
    GameplayHost::current->OnInitializeGameplay();
  else
    LogWarning("la escena cargada no tiene GamePlayController");
  // The host must be initialised before the tutorial starts on it. A scene loaded after a capture
  // does not begin the tutorial again.
  if (tutorialEnabled && !gameCompleted && !playerCatched) OnStartTutorial();
  // Cleared only after the test above has read it; clearing it sooner would restart the tutorial
  // after each capture.
  playerCatched = false;
  GameEvents::Of(engine()).sceneArrived.Invoke(CurrentScene());
}

void GameManager::OnEndMusicMenu() {
  GameEvents::Of(engine()).menuMusicEnded.Invoke();
}

void GameManager::OnStartTutorial() {
  if (GameplayHost::current) GameplayHost::current->OnStartTutorial();
}

// Closes the tutorial for good: completion is recorded, the host ends its steps, and the setting
// is switched off through SetSettingsValue, so the store, the member and the listeners agree.
void GameManager::OnFinishTutorial() {
  Store().SetInt(tutorialCompletedKey, 1);
  if (GameplayHost::current) GameplayHost::current->OnFinishTutorial();
  SetSettingsValue(CheckBoxType::TUTORIAL, 0);
}

void GameManager::OnFinishSceneTutorial() {
  if (GameplayHost::current) GameplayHost::current->OnFinishSceneTutorial();
}

// Each capture sets the flag and raises the event, but one in the neighbourhood leaves the count
// alone. With 3 lives and 1 used, a capture elsewhere makes it 2 used and reports 1 left. The
// number can fall below zero, which is the case LivesRunOut looks for.
void GameManager::OnPlayerCatched() {
  playerCatched = true;
  CaptureCount count;
  count.scene = CurrentScene();
  count.lifeUsed = CaptureCostsALife(count.scene);
  if (count.lifeUsed) ++usedLifesAmount;
  count.livesLeft = totalLifeAmount - usedLifesAmount;
  GameEvents::Of(engine()).captureCounted.Invoke(count);
}

// Raises the event and sets the flag; it loads no scene itself.
void GameManager::OnGameOver() {
  GameEvents::Of(engine()).gameOver.Invoke();
  gameover = true;
}

void GameManager::OnCompleteGame() {
  GameEvents::Of(engine()).gameCompleted.Invoke();
  // Lasts until LoadGameScene clears it, and until then no tutorial starts; the stored key below
  // outlives the run.
  gameCompleted = true;
  Store().SetInt(gameCompletedKey, 1);
}

void GameManager::OpenRateURL() {
  engine::Application::OpenURL(gPlayURL);
}

void GameManager::OnClickChapterTwo() {
  engine::Application::OpenURL(chapter_two_gplay);
  GameEvents::Of(engine()).chapterTwoOpened.Invoke("Android");
}

void GameManager::DeletePrefs() {
  // Clears the whole store, key map included. Members and listeners keep their present values
  // until the settings are read again.
  Store().DeleteAll();
}

}  // namespace velorin
