/*
 * Builds a headless engine with empty scenes, a fresh settings store and silent audio, then drives
 * the game's central manager through its public calls. Tests mostly put values into the store,
 * create the managers, call a method, and compare the manager's fields, the stored keys, the audio
 * volumes, the language, the raised analytics events or the logged warnings. Settings meant to be
 * found at creation must be stored before MakeManager(), and a scene load needs an engine step to
 * happen. The managers are reached through static instances, so tearing the engine down is what
 * separates the tests.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioManager.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/SettingsStore.h"
#include "engine/text/Localization.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "game/audio/MusicManager.h"
#include "game/core/GameManager.h"
#include "game/core/SettingsApplier.h"
#include "game/core/TransitionManager.h"
#include "game/services/AnalyticsManager.h"

namespace velorin {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// An engine with the nine build indices as empty scenes, a silent audio
// manager with the game's sound bank, and a log recorder.
class GameManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Cleared here because one test runs SetUp() again for each of its cases, with the same
    // fixture object.
    warnings.clear();
    engine::Log::SetConsole(false);
    logSink_ = engine::Log::AddSink([this](engine::LogLevel level, std::string_view, std::string_view message) {
      if (level >= engine::LogLevel::Warning) warnings.emplace_back(message);
    });
    engine::EngineOptions options;
    options.headless = true;
    engine = std::make_unique<engine::Engine>(options);
    for (int i = 0; i <= 8; ++i)
      engine->scenes().Register(i, "Scene" + std::to_string(i), [](engine::Scene&) { return true; });
    engine::AudioOptions audio;
    audio.libraryPath = std::string(VELORIN_TEST_ASSETS) + "/audio/sounds.json";
    audio.silent = true;
    audio.sampleRate = 8000;
    this->audio = engine->AddSystem(std::make_unique<engine::AudioManager>(*engine, audio));
  }
  void TearDown() override {
    // The engine goes first, while the sink still listens and the console is still off, so
    // anything logged during its destruction is gathered and not printed. The `audio` pointer
    // dangles from here until the next SetUp().
    engine.reset();
    engine::Log::RemoveSink(logSink_);
    engine::Log::SetConsole(true);
    // An opener set by a test can capture its locals, which are gone by now; this drops it before
    // the next test.
    engine::Application::SetUrlOpener(nullptr);
  }

  engine::SettingsStore& store() { return engine->settings(); }

  // A persistent object with the component, awoken after `prepare` has set its fields.
  template <typename T>
  T& Make(const std::function<void(T&)>& prepare = {}) {
    // Nothing in this helper makes the object persistent; that is up to the component. The last
    // tests show the manager in charge outliving a scene load, while a second copy goes with its
    // scene.
    engine::GameObject* o = engine->CreateObject(T().typeName());
    o->SetActive(false);
    T* c = o->AddComponent<T>();
    if (prepare) prepare(*c);
    o->SetActive(true);
    return *c;
  }
  GameManager& MakeManager() {
    Make<AnalyticsManager>();
    Make<MusicManager>();
    // The engine's settings (quality, volumes) are applied by the listener beside it.
    return Make<GameManager>([](GameManager& g) { g.gameObject()->AddComponent<SettingsApplier>(); });
  }
  void LoadScene(int buildIndex) {
    engine->scenes().LoadScene(buildIndex);
    // The load is only requested above; the step carries it out, so the new scene is active on
    // return.
    engine->Step(kFrame);
  }

  std::unique_ptr<engine::Engine> engine;
  engine::AudioManager* audio = nullptr;
  std::vector<std::string> warnings;

 private:
  int logSink_ = 0;
};

TEST_F(GameManagerTest, AFirstRunReadsEveryDefaultAndStoresNothing) {
  engine::Localization::Get(*engine).SetCurrentLanguage("Russian");  // as if from the system's locale
  GameManager& gm = MakeManager();

  EXPECT_EQ(gm.selectedGameMode, GameMode::NORMAL);
  EXPECT_EQ(gm.selectedHintType, HintType::PUZLE);
  EXPECT_TRUE(gm.tutorialEnabled);
  EXPECT_TRUE(gm.bloodEnabled);
  EXPECT_FALSE(gm.lightEffectsEnabled);
  EXPECT_EQ(gm.selectedGraphics, 2);
  EXPECT_EQ(gm.musicVolume, 0.5f);
  EXPECT_EQ(gm.soundVolume, 0.5f);
  EXPECT_EQ(gm.sensibility, 15.0f);
  EXPECT_EQ(gm.interfaceTransparency, 0.0f);
  EXPECT_EQ(gm.joystick_size, 0.75f) << "read at start, so a stored size shows from the first frame";
  EXPECT_EQ(audio->playlistMasterVolume(), 0.5f);
  EXPECT_EQ(audio->masterVolume(), 0.5f);
  EXPECT_EQ(gm.selectedLanguage, 3) << "the localisation's own choice";
  EXPECT_EQ(engine::Localization::current()->currentLanguage(), "Russian");
  EXPECT_EQ(audio->language(), "Russian") << "voice lines follow it";

  // Reading a default must not write it back, or a later run would take it for the player's choice
  // and, for the language, stop following the locale.
  for (const char* key :
       {GameManager::selectedGameModeKey, GameManager::selectedHintTypeKey, GameManager::tutorialEnabledKey,
        GameManager::bloodEnabledKey, GameManager::lightEffectsEnabledKey, GameManager::graphicsQualityKey,
        GameManager::selectedLanguageKey, GameManager::musicVolumeKey, GameManager::soundVolumeKey,
        GameManager::sensibilityKey, GameManager::transparencyKey, GameManager::joystickKey})
    EXPECT_FALSE(store().HasKey(key)) << key;
}

TEST_F(GameManagerTest, StoredSettingsAreReadAndAppliedAtCreation) {
  // Keys are spelled out here, not taken from the constants, so renaming a stored key, which would
  // lose players' settings, fails the test. The numbers are enum values: 3 is EXTREME and hint
  // type 0 is ITEM.
  store().SetInt("selected_gamemode", 3);
  store().SetInt("selected_hinttype", 0);
  store().SetInt("tutorial_enabled", 0);
  store().SetInt("blood_enabled", 2);  // only 1 turns a checkbox on
  store().SetInt("lighteffects_enabled", 1);
  store().SetInt("graphics_quality", 0);
  store().SetFloat("music_volume", 0.2f);
  store().SetFloat("sound_volume", 0.9f);
  store().SetFloat("sensibility", 30);
  store().SetFloat("transparency", 0.4f);
  GameManager& gm = MakeManager();

  EXPECT_EQ(gm.selectedGameMode, GameMode::EXTREME);
  EXPECT_EQ(gm.selectedHintType, HintType::ITEM);
  EXPECT_FALSE(gm.tutorialEnabled);
  EXPECT_FALSE(gm.bloodEnabled);
  EXPECT_TRUE(gm.lightEffectsEnabled);
  EXPECT_EQ(gm.selectedGraphics, 0);
  EXPECT_EQ(audio->playlistMasterVolume(), 0.2f);
  EXPECT_EQ(audio->masterVolume(), 0.9f);
  EXPECT_EQ(gm.sensibility, 30.0f);
  EXPECT_EQ(gm.interfaceTransparency, 0.4f);
}

TEST_F(GameManagerTest, AStoredLanguageAppliesAtStartWithoutReloadingTheMenu) {
  engine::Localization::Get(*engine).SetCurrentLanguage("German");
  store().SetInt("language", 4);
  TransitionManager& transitions = Make<TransitionManager>();
  GameManager& gm = MakeManager();
  EXPECT_EQ(gm.selectedLanguage, 4);
  EXPECT_EQ(engine::Localization::current()->currentLanguage(), "Portuguese");
  EXPECT_EQ(audio->language(), "Portuguese");
  // Applying the stored value goes another way than choosing one: no transition may start here,
  // while SetSettingsValue() in the next test must start one.
  EXPECT_FALSE(transitions.loading);
  EXPECT_FALSE(engine->scenes().loadPending());
}

TEST_F(GameManagerTest, ChoosingALanguageStoresItAndReloadsTheMenuWithAHalfSecondFade) {
  // The transition screen with the black image whose fade paces the load.
  TransitionManager& transitions = Make<TransitionManager>([&](TransitionManager& t) {
    t.gameObject()->AddComponent<engine::ui::Canvas>();
    t.fadeBackground = engine->CreateObject("Black", t.transform())->AddComponent<engine::ui::Image>();
  });
  GameManager& gm = MakeManager();
  LoadScene(2);
  engine->RunFor(3.5, kFrame);  // the menu's own fade-in
  std::vector<std::pair<int, double>> loads;
  engine->scenes().sceneLoaded.AddListener(
      [&](engine::Scene scene, engine::LoadSceneMode) { loads.emplace_back(scene.buildIndex, engine->clock().time); });
  const double chosen = engine->clock().time;

  gm.SetSettingsValue(CheckBoxType::LANGUAGE, 7);
  EXPECT_EQ(store().GetInt("language", -1), 7);
  EXPECT_EQ(gm.selectedLanguage, 7);
  EXPECT_EQ(engine::Localization::current()->currentLanguage(), "French");
  EXPECT_TRUE(transitions.loading);
  EXPECT_EQ(transitions.targetScene, 2);
  engine->RunFor(0.6, kFrame);
  ASSERT_EQ(loads.size(), 1u);
  EXPECT_EQ(loads[0].first, 2);
  // The load waits for the half-second fade to black; 2.5 frames, about 0.04 s, allow for starts
  // and ends that fall between steps.
  EXPECT_NEAR(loads[0].second - chosen, 0.5, 2.5 * kFrame);
}

TEST_F(GameManagerTest, AnUnknownStoredLanguageFallsBackToTheLocaleWithAWarning) {
  engine::Localization::Get(*engine).SetCurrentLanguage("Chinese");  // as if from the system's locale
  // The known ids run from 1 to 7, so 12 names no language; Chinese, the current one, is 6.
  store().SetInt("language", 12);
  GameManager& gm = MakeManager();
  EXPECT_EQ(engine::Localization::current()->currentLanguage(), "Chinese");
  EXPECT_EQ(gm.selectedLanguage, 6) << "the locale's language, so the language window shows a choice";
  ASSERT_FALSE(warnings.empty());
  EXPECT_NE(warnings[0].find("\"language\" = 12"), std::string::npos) << warnings[0];
  EXPECT_EQ(store().GetInt("language", -1), 12) << "the file is left as it is until the player chooses";
}

TEST_F(GameManagerTest, ALateListenerHearsTheStoredSettingsFirstThenEachChange) {
  store().SetInt("graphics_quality", 1);
  store().SetFloat("transparency", 0.25f);
  GameManager& gm = MakeManager();
  std::vector<std::string> heard;
  // Settings other than these two come back as an empty string and are not noted, so `heard` stays
  // exact whatever else the listener is told.
  auto describe = [](const SettingChange& c) {
    if (c.Is(CheckBoxType::GRAPHICS_QUALITY)) return engine::Str("quality ", c.intValue);
    if (c.Is(SliderType::INTERFACE)) return engine::Str("transparency ", c.floatValue);
    return std::string();
  };
  // The stored values arrive during this call, before any change is made, so a listener needs no
  // separate first read. The id is what disconnects it.
  int id = gm.ConnectSettings([&](const SettingChange& c) {
    if (std::string d = describe(c); !d.empty()) heard.push_back(d);
  });
  EXPECT_EQ(heard, (std::vector<std::string>{"quality 1", "transparency 0.25"}));
  gm.SetSettingsValue(CheckBoxType::GRAPHICS_QUALITY, 0);
  EXPECT_EQ(heard.back(), "quality 0");
  gm.DisconnectSettings(id);
  gm.SetSettingsValue(CheckBoxType::GRAPHICS_QUALITY, 2);
  EXPECT_EQ(heard.size(), 3u) << "nothing after disconnecting";
}

TEST_F(GameManagerTest, ADamagedStoredModeOrHintTypeFallsBackWithAWarning) {
  // The modes are 0 to 3, and neither 9 nor -4 is a known value; both fields then take the default
  // of a first run.
  store().SetInt("selected_gamemode", 9);
  store().SetInt("selected_hinttype", -4);
  GameManager& gm = MakeManager();
  EXPECT_EQ(gm.selectedGameMode, GameMode::NORMAL);
  EXPECT_EQ(gm.selectedHintType, HintType::PUZLE);
  ASSERT_GE(warnings.size(), 2u);
  EXPECT_NE(warnings[0].find("selected_gamemode"), std::string::npos) << warnings[0];
}

TEST_F(GameManagerTest, ChangingASettingStoresItAndAppliesIt) {
  GameManager& gm = MakeManager();
  struct Case {
    SliderType type;
    const char* key;
    float value;
    // A pointer to member ties a slider to its field, so one loop checks the stored key and the
    // live value of five settings.
    float GameManager::*field;
  };
  for (const Case& c :
       std::vector<Case>{{SliderType::MUSIC, "music_volume", 0.3f, &GameManager::musicVolume},
                         {SliderType::SOUND, "sound_volume", 0.7f, &GameManager::soundVolume},
                         {SliderType::SENSIBILITY, "sensibility", 22, &GameManager::sensibility},
                         {SliderType::INTERFACE, "transparency", 0.6f, &GameManager::interfaceTransparency},
                         {SliderType::JOYSTICK, "joystick", 1.2f, &GameManager::joystick_size}}) {
    gm.SetSettingsValue(c.type, c.value);
    EXPECT_EQ(store().GetFloat(c.key, -1), c.value) << c.key;
    EXPECT_EQ(gm.*c.field, c.value) << c.key;
  }
  EXPECT_EQ(audio->playlistMasterVolume(), 0.3f);
  EXPECT_EQ(audio->masterVolume(), 0.7f);

  gm.SetSettingsValue(CheckBoxType::BLOOD, 0);
  gm.SetSettingsValue(CheckBoxType::LIGHT_EFFECTS, 1);
  gm.SetSettingsValue(CheckBoxType::GRAPHICS_QUALITY, 1);
  EXPECT_FALSE(gm.bloodEnabled);
  EXPECT_TRUE(gm.lightEffectsEnabled);
  EXPECT_EQ(gm.selectedGraphics, 1);
  EXPECT_EQ(store().GetInt("blood_enabled", -1), 0);
  EXPECT_EQ(store().GetInt("lighteffects_enabled", -1), 1);
  EXPECT_EQ(store().GetInt("graphics_quality", -1), 1);
}

TEST_F(GameManagerTest, TypesOutsideTheSettingsTablesReadZeroAndWriteNothing) {
  GameManager& gm = MakeManager();
  store().SetInt("tutorial_enabled", 1);
  EXPECT_EQ(gm.GetSettingsValue(CheckBoxType(4)), 0);
  EXPECT_EQ(gm.GetSettingsValue(SliderType(9)), 0.0f);
  gm.SetSettingsValue(CheckBoxType(4), 1);
  gm.SetSettingsValue(SliderType(9), 1.0f);
  EXPECT_TRUE(gm.tutorialEnabled);
}

TEST_F(GameManagerTest, LanguageNamesSelectTheirIdAndAnythingElseEnglish) {
  GameManager& gm = MakeManager();
  const std::vector<std::pair<std::string, int>> cases = {
      {"English", 1}, {"Spanish", 2}, {"Russian", 3}, {"Portuguese", 4}, {"German", 5},
      {"Chinese", 6}, {"French", 7},  {"french", 1},  {"Klingon", 1},    {"", 1}};
  for (const auto& [name, id] : cases) {
    // Starting from 5 makes the fallback visible: "french" and "Klingon" must write 1 and cannot
    // pass on what the case before left. Names are matched by exact case.
    gm.selectedLanguage = 5;
    gm.SelectCurrentLanguageByName(name);
    EXPECT_EQ(gm.selectedLanguage, id) << name;
  }
}

TEST_F(GameManagerTest, TheSelectedModeAndHintTypeAreStored) {
  GameManager& gm = MakeManager();
  gm.OnChangeSelectedGameMode(GameMode::HARD);
  gm.OnChangeSelectedHintType(HintType::ITEM);
  EXPECT_EQ(gm.selectedGameMode, GameMode::HARD);
  EXPECT_EQ(store().GetInt("selected_gamemode", -1), 2);
  EXPECT_EQ(store().GetInt("selected_hinttype", -1), 0);
}

TEST_F(GameManagerTest, GameModeDataIsTheFirstEntryOfTheModeOrNone) {
  GameManager& gm = Make<GameManager>([](GameManager& g) {
    // HARD appears twice: the lookup must stop at the first, with its two rules. EXTREME has no
    // entry, so callers have to expect null.
    g.gameModes = {{GameMode::GHOST, {"rule_ghost_1"}},
                   {GameMode::HARD, {"rule_hard_1", "rule_hard_2"}},
                   {GameMode::HARD, {"rule_unused"}}};
  });
  ASSERT_NE(gm.GetGameModeData(GameMode::HARD), nullptr);
  EXPECT_EQ(gm.GetGameModeData(GameMode::HARD)->rules.size(), 2u);
  EXPECT_EQ(gm.GetGameModeData(GameMode::GHOST)->rules[0].str(), "rule_ghost_1");
  EXPECT_EQ(gm.GetGameModeData(GameMode::EXTREME), nullptr);
}

TEST_F(GameManagerTest, SceneRegistryMapsGameScenesAndBuildIndices) {
  GameManager& gm = MakeManager();
  // A build index is the game scene's value plus 2, as two scenes come before the menu: MENU 0 is
  // 2 and GAMEOVER1 6 is 8. The values tried outside 0 to 6 give -1 and a warning.
  for (int scene = 0; scene <= 6; ++scene) EXPECT_EQ(gm.GetSceneID(GameScene(scene)), scene + 2);
  EXPECT_TRUE(warnings.empty());
  EXPECT_EQ(gm.GetSceneID(GameScene(7)), -1);
  EXPECT_EQ(gm.GetSceneID(GameScene(-1)), -1);
  ASSERT_EQ(warnings.size(), 2u);
  EXPECT_EQ(warnings[0], "No se ha encontrado la escena para cargar...");

  // GetScene() maps the indices 4 to 8 and answers BARRIO for the others tried, even the menu's 2
  // or an index that does not exist, whereas CurrentScene() below gives MENU for 0 to 2.
  const std::vector<std::pair<int, GameScene>> byIndex = {
      {-1, GameScene::BARRIO}, {0, GameScene::BARRIO},    {1, GameScene::BARRIO},    {2, GameScene::BARRIO},
      {3, GameScene::BARRIO},  {4, GameScene::CASETA},    {5, GameScene::CAFETERIA}, {6, GameScene::ALMACEN},
      {7, GameScene::PARQUE},  {8, GameScene::GAMEOVER1}, {9, GameScene::BARRIO}};
  for (const auto& [index, scene] : byIndex) EXPECT_EQ(gm.GetScene(index), scene) << index;

  const std::vector<std::pair<int, GameScene>> active = {
      {0, GameScene::MENU},    {1, GameScene::MENU},   {2, GameScene::MENU},
      {3, GameScene::BARRIO},  {4, GameScene::CASETA}, {5, GameScene::CAFETERIA},
      {6, GameScene::ALMACEN}, {7, GameScene::PARQUE}, {8, GameScene::GAMEOVER1}};
  for (const auto& [index, scene] : active) {
    LoadScene(index);
    EXPECT_EQ(gm.CurrentScene(), scene) << index;
  }
}

// The gameplay controller ends the game when the lives drop below zero.
TEST_F(GameManagerTest, CapturesCostALifeOutsideTheNeighbourhoodOnly) {
  struct Case {
    GameMode mode;
    int buildIndex;
    int capturesUntilGameOver;  // 0: never
  };
  // The game is over when the lives fall below zero, not at zero: three lives give 3 - 4 = -1 at
  // the fourth capture, one life gives 1 - 2 = -1 at the second. In scene 3, the neighbourhood,
  // six captures use none.
  for (const Case& c : std::vector<Case>{{GameMode::NORMAL, 5, 4},
                                         {GameMode::HARD, 7, 4},
                                         {GameMode::GHOST, 4, 4},
                                         {GameMode::EXTREME, 6, 2},
                                         {GameMode::NORMAL, 3, 0},
                                         {GameMode::EXTREME, 3, 0}}) {
    TearDown();  // a fresh engine and store for each case
    SetUp();
    GameManager& gm = MakeManager();
    LoadScene(c.buildIndex);
    gm.selectedGameMode = c.mode;
    gm.totalLifeAmount = c.mode == GameMode::EXTREME ? 1 : 3;
    int over = 0;
    for (int capture = 1; capture <= 6 && !over; ++capture) {
      gm.OnPlayerCatched();
      EXPECT_TRUE(gm.playerCatched);
      if (gm.currentLifes() < 0) over = capture;
    }
    EXPECT_EQ(over, c.capturesUntilGameOver) << ToString(c.mode) << " in scene " << c.buildIndex;
    const auto& events = AnalyticsManager::instance->service()->raised();
    // The loop ends at the capture that loses the game, so that one is counted too: four events
    // for three lives, none in the neighbourhood.
    EXPECT_EQ(int(events.size()), c.capturesUntilGameOver) << "one DayOver per life used";
    for (const auto& e : events) EXPECT_EQ(e.name, "DayOver");
    if (c.buildIndex == 3) {
      EXPECT_EQ(gm.usedLifesAmount, 0);
    }
  }
}

TEST_F(GameManagerTest, ThreeCapturesInNormalLeaveNoLifeButTheGameGoesOn) {
  GameManager& gm = MakeManager();
  LoadScene(5);
  for (int i = 0; i < 3; ++i) gm.OnPlayerCatched();
  // Zero lives left is still playable; the count must reach -1 first, and `gameover` is set by
  // OnGameOver() and not by these three captures.
  EXPECT_EQ(gm.currentLifes(), 0);
  EXPECT_FALSE(gm.gameover);
  gm.OnPlayerCatched();
  EXPECT_EQ(gm.currentLifes(), -1);
  gm.OnGameOver();
  EXPECT_TRUE(gm.gameover);
}

TEST_F(GameManagerTest, ANewGameResetsTheGameAndFadesTheMenuMusicOutBeforeStoppingIt) {
  GameManager& gm = MakeManager();
  LoadScene(2);
  MusicManager::instance->StartMenuMusic();
  engine->RunFor(1.0, kFrame);
  engine::PlaylistController& music = audio->playlistController();
  ASSERT_EQ(music.playlistName(), "Menu");
  ASSERT_EQ(music.volume(), 0.5f);
  // The three flags and the used lives are set as if a game had been played, so the resets below
  // cannot pass on defaults.
  gm.gameover = gm.playerCatched = gm.gameCompleted = true;
  gm.usedLifesAmount = 3;

  gm.LoadGameScene();
  EXPECT_FALSE(gm.gameover);
  EXPECT_FALSE(gm.playerCatched);
  EXPECT_FALSE(gm.gameCompleted);
  EXPECT_EQ(gm.usedLifesAmount, 0);
  // Halfway through the one-second fade from 0.5 the volume is 0.25; the further 0.52 s reach just
  // past its end.
  engine->RunFor(0.5, kFrame);
  EXPECT_TRUE(music.isPlaying());
  EXPECT_NEAR(music.volume(), 0.25f, 0.02f);
  engine->RunFor(0.52, kFrame);
  EXPECT_FALSE(music.isPlaying()) << "stopped once the fade reached silence";
}

TEST_F(GameManagerTest, FinishingTheTutorialTurnsItOffAndMarksItCompleted) {
  GameManager& gm = MakeManager();
  ASSERT_TRUE(gm.tutorialEnabled);
  gm.OnFinishTutorial();
  EXPECT_FALSE(gm.tutorialEnabled);
  // Two separate keys: one is the setting read at the next start, the other records that the
  // tutorial was finished.
  EXPECT_EQ(store().GetInt("tutorial_enabled", -1), 0);
  EXPECT_EQ(store().GetInt("tutorial_completed", -1), 1);
}

TEST_F(GameManagerTest, CompletingTheGameIsStoredAndReported) {
  GameManager& gm = MakeManager();
  gm.OnCompleteGame();
  EXPECT_TRUE(gm.gameCompleted);
  EXPECT_EQ(store().GetInt("game_completed", -1), 1);
  ASSERT_EQ(AnalyticsManager::instance->service()->raised().size(), 1u);
  EXPECT_EQ(AnalyticsManager::instance->service()->raised()[0].name, "CompleteGame");
}

TEST_F(GameManagerTest, StorePagesOpenThroughTheSafeOpener) {
  std::vector<std::string> opened;
  // Takes the place of the platform's opener, so no browser starts; returning true reports the
  // page as opened.
  engine::Application::SetUrlOpener([&](const std::string& url) {
    opened.push_back(url);
    return true;
  });
  GameManager& gm = MakeManager();
  gm.OpenRateURL();
  gm.OnClickChapterTwo();
  EXPECT_EQ(opened, (std::vector<std::string>{GameManager::gPlayURL, GameManager::chapter_two_gplay}));
  for (const char* url : links::kAll) EXPECT_TRUE(engine::Application::IsSafeUrl(url)) << url;
  // One event for two calls: the rating page opens without a report, the second link raises the
  // event.
  ASSERT_EQ(AnalyticsManager::instance->service()->raised().size(), 1u);
  EXPECT_EQ(AnalyticsManager::instance->service()->raised()[0].name, "Click_CrossPromo_Brindle_Android");
}

TEST_F(GameManagerTest, DeletePrefsErasesTheStore) {
  GameManager& gm = MakeManager();
  gm.OnChangeSelectedGameMode(GameMode::GHOST);
  gm.DeletePrefs();
  EXPECT_FALSE(store().HasKey("selected_gamemode"));
}

TEST_F(GameManagerTest, ASecondManagerStaysInertAndTheFirstKeepsTheRun) {
  GameManager& first = MakeManager();
  first.OnChangeSelectedGameMode(GameMode::HARD);
  // The store is changed behind the first manager's back, so a second one that read it, or made
  // the first read it again, would show up as GHOST.
  store().SetInt("selected_gamemode", 0);
  GameManager& second = Make<GameManager>();
  EXPECT_EQ(GameManager::instance, &first);
  EXPECT_EQ(first.selectedGameMode, GameMode::HARD);
  EXPECT_EQ(second.selectedGameMode, GameMode::NORMAL) << "never initialised";
  EXPECT_FALSE(warnings.empty());
  // The copy's end must not empty the shared slot: `instance` has to be the first manager after
  // the load too.
  LoadScene(2);
  EXPECT_EQ(GameManager::instance, &first);
  EXPECT_EQ(engine->FindObjectsOfType<GameManager>().size(), 1u) << "the copy went with its scene";
}

TEST_F(GameManagerTest, TheManagerSurvivesSceneLoadsAndItsSlotEmptiesWhenDestroyed) {
  GameManager& gm = MakeManager();
  LoadScene(2);
  LoadScene(5);
  EXPECT_EQ(GameManager::instance, &gm);
  engine->Destroy(gm.gameObject());
  // Destruction happens in the step, and the slot is cleared with it; code that reads `instance`
  // afterwards gets null and not a dead pointer.
  engine->Step(kFrame);
  EXPECT_EQ(GameManager::instance, nullptr);
}

}  // namespace
}  // namespace velorin
