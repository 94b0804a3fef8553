/*
 * Checks which analytics events the game raises, with their names and parameters. The fixture runs
 * a headless engine on a data folder of its own, with stub scenes and the analytics, music and
 * game managers. Some tests play through a gameplay controller and read the events back from the
 * file; others call the analytics manager directly and look at the service's in-memory list. The
 * file outlives an engine while that list starts afresh, which is what the restart test relies on.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/AnalyticsService.h"
#include "engine/core/Engine.h"
#include "game/audio/MusicManager.h"
#include "game/core/GameManager.h"
#include "game/gameplay/GamePlayController.h"
#include "game/services/AnalyticsManager.h"

namespace velorin {
namespace {

namespace fs = std::filesystem;
using Event = engine::AnalyticsService::Event;
using Params = engine::AnalyticsService::Params;
constexpr float kFrame = 1.0f / 60.0f;

// A real data folder, so the events go to analytics.jsonl and are read back from it.
class AnalyticsManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetConsole(false);
    // The process id keeps test processes running side by side out of each other's folder.
    // Clearing it first removes what an interrupted run may have left, which would otherwise show
    // up as extra events.
    dataDir = fs::path(::testing::TempDir()) / ("velorin_analytics_" + std::to_string(::getpid()));
    fs::remove_all(dataDir);
    fs::create_directories(dataDir);
    StartEngine();
  }
  void TearDown() override {
    // The engine goes first, so nothing it owns is still using the folder when that is deleted.
    engine.reset();
    fs::remove_all(dataDir);
    engine::Log::SetConsole(true);
  }
  // Kept apart from SetUp so that a test can start a second engine on the same folder without
  // clearing it. It replaces analytics and gm, whose old values dangle once the previous engine is
  // gone.
  void StartEngine() {
    engine::EngineOptions options;
    options.headless = true;
    options.dataDir = dataDir.string();
    engine = std::make_unique<engine::Engine>(options);
    // The loaders build nothing and just report success, so a scene change works without any scene
    // assets.
    for (int i = 0; i <= 8; ++i)
      engine->scenes().Register(i, "Scene" + std::to_string(i), [](engine::Scene&) { return true; });
    analytics = &Make<AnalyticsManager>();
    Make<MusicManager>();
    gm = &Make<GameManager>();
  }
  template <typename T>
  T& Make(const std::function<void(T&)>& prepare = {}) {
    engine::GameObject* o = engine->CreateObject(T().typeName());
    // Inactive while the component is added, so that prepare can fill in fields before activation
    // starts it. EnterScene depends on this to set the controller's scene in time.
    o->SetActive(false);
    T* c = o->AddComponent<T>();
    if (prepare) prepare(*c);
    o->SetActive(true);
    return *c;
  }
  // A gameplay scene of this build index with its controller.
  GamePlayController& EnterScene(int buildIndex) {
    engine->scenes().LoadScene(buildIndex);
    // The load gets a frame to take effect before the controller is made, so that the controller
    // belongs to the new scene.
    engine->Step(kFrame);
    // Build index 3 becomes GameScene 1 and index 7 becomes GameScene 5. An index below 2 would
    // give a negative value.
    return Make<GamePlayController>([&](GamePlayController& g) { g.scene = GameScene(buildIndex - 2); });
  }
  std::vector<Event> FileEvents() const { return engine::AnalyticsService::ReadFile(analytics->service()->path()); }
  static std::vector<std::string> Names(const std::vector<Event>& events) {
    std::vector<std::string> names;
    for (const Event& e : events) names.push_back(e.name);
    return names;
  }

  fs::path dataDir;
  std::unique_ptr<engine::Engine> engine;
  AnalyticsManager* analytics = nullptr;
  GameManager* gm = nullptr;
};

TEST_F(AnalyticsManagerTest, EventsGoToTheFileInTheDataFolder) {
  EXPECT_EQ(analytics->service()->path(), (dataDir / "analytics.jsonl").string());
  analytics->OnDayOver();
  EXPECT_TRUE(fs::exists(dataDir / "analytics.jsonl"));
  EXPECT_EQ(Names(FileEvents()), std::vector<std::string>{"DayOver"});
}

TEST_F(AnalyticsManagerTest, AGameStartedAndLeftFromThePauseWindow) {
  // The mode is chosen before the game starts, because both events are expected to carry it.
  gm->OnChangeSelectedGameMode(GameMode::HARD);
  GamePlayController& gameplay = EnterScene(3);
  gameplay.OnStartGame();
  engine->RunFor(2.0, kFrame);
  gameplay.OnBackToMenuFromPause();

  std::vector<Event> events = FileEvents();
  ASSERT_EQ(Names(events), (std::vector<std::string>{"StartGame", "LeaveGame"}));
  EXPECT_EQ(events[0].params, (Params{{"GameMode", "HARD"}}));
  EXPECT_EQ(events[1].params, (Params{{"GameMode", "HARD"}}));
  // The tolerance of 0.05 s is three frames of 1/60 s.
  EXPECT_NEAR(events[1].gameTime - events[0].gameTime, 2.0, 0.05);
}

TEST_F(AnalyticsManagerTest, AGameLostInExtremeReportsTheDayOverAndTheGameOver) {
  gm->OnChangeSelectedGameMode(GameMode::EXTREME);
  // Three captures give three outcomes: none in scene 3, DayOver in scene 7, then DayOver and
  // GameOver in scene 4. Each controller is used only until the next EnterScene, since its scene
  // is then replaced.
  GamePlayController& barrio = EnterScene(3);
  barrio.OnStartGame();
  barrio.OnGetCatched();  // free in the neighbourhood
  GamePlayController& park = EnterScene(7);
  park.OnGetCatched();  // the one life
  GamePlayController& shed = EnterScene(4);
  shed.OnGetCatched();  // no life left

  std::vector<Event> events = FileEvents();
  ASSERT_EQ(Names(events), (std::vector<std::string>{"StartGame", "DayOver", "DayOver", "GameOver"}));
  // DayOver carries no game mode, unlike StartGame and GameOver.
  EXPECT_TRUE(events[1].params.empty());
  EXPECT_EQ(events[3].params, (Params{{"GameMode", "EXTREME"}}));
  EXPECT_TRUE(gm->gameover);
}

TEST_F(AnalyticsManagerTest, EventsOfEarlierRunsStayInTheFile) {
  analytics->OnStartGame();
  // Destroying the engine ends the first run but leaves its file. The second run must append: two
  // events in the file, one in memory.
  engine.reset();
  StartEngine();
  analytics->OnCompleteGame();
  EXPECT_EQ(Names(FileEvents()), (std::vector<std::string>{"StartGame", "CompleteGame"}));
  EXPECT_EQ(analytics->service()->raised().size(), 1u) << "this run raised one";
}

TEST_F(AnalyticsManagerTest, EveryOperationRaisesItsNameAndParameters) {
  gm->OnChangeSelectedGameMode(GameMode::GHOST);
  struct Case {
    std::function<void(AnalyticsManager&)> raise;
    std::string name;
    Params params;
  };
  // Shared by the events that carry only the mode. A mode is selected throughout, so the cases
  // with empty parameters also check that it is not added to them.
  const Params ghost{{"GameMode", "GHOST"}};
  const std::vector<Case> cases = {
      {[](AnalyticsManager& a) { a.OnShowRewardedAd(PlacementName::HINT_UNLOCKITEM_RADAR); },
       "ShowRewardedAd_hint_unlockitem_radar",
       {}},
      {[](AnalyticsManager& a) { a.OnShowRewardedAd(PlacementName::CHARGE_WEAPON); },
       "ShowRewardedAd_charge_weapon",
       {}},
      {[](AnalyticsManager& a) { a.OnShowAd(PlacementName::BACKTOMENU); }, "ShowAd_backtomenu", {}},
      {[](AnalyticsManager& a) { a.OnClickAd(PlacementName::DAYOVER); }, "ClickAd_dayover", {}},
      {[](AnalyticsManager& a) { a.OnClickRewardedAd(PlacementName::EXTRALIFE); }, "ClickRewardedAd_extralife", {}},
      {[](AnalyticsManager& a) { a.OnSolveGamePuzzle("CUT_WIRE"); },
       "SolvePuzzle",
       {{"GameMode", "GHOST"}, {"PuzzleName", "CUT_WIRE"}}},
      {[](AnalyticsManager& a) { a.OnCompleteTutorial(); }, "TutorialComplete", ghost},
      {[](AnalyticsManager& a) { a.OnCompleteGame(); }, "CompleteGame", ghost},
      {[](AnalyticsManager& a) { a.OnExtraDayAdded(); }, "ExtraDay", {}},
      {[](AnalyticsManager& a) { a.OnClickBrindle("Android"); }, "Click_CrossPromo_Brindle_Android", {}},
      {[](AnalyticsManager& a) { a.OnClickMossgrave("Android"); }, "Click_CrossPromo_Mossgrave_Android", {}},
      {[](AnalyticsManager& a) { a.OnClickRate("Android"); }, "Click_Rate_Android", {}},
  };
  for (const Case& c : cases) {
    const std::size_t before = analytics->service()->raised().size();
    c.raise(*analytics);
    // An ASSERT, because back() on an empty list is undefined. Comparing with the earlier size
    // also catches an operation that raises its event twice.
    ASSERT_EQ(analytics->service()->raised().size(), before + 1) << c.name;
    EXPECT_EQ(analytics->service()->raised().back().name, c.name);
    EXPECT_EQ(analytics->service()->raised().back().params, c.params) << c.name;
  }
}

TEST_F(AnalyticsManagerTest, MomentsTheServiceIsNotToldAboutRaiseNothing) {
  analytics->OnChangeLanguage();
  analytics->SetScreen("Menu", "FirstMenuController");
  analytics->OnUnlockPuzzle(PuzleName::CUT_WIRE);
  analytics->OnCompletePuzzle(PuzleName::CUT_WIRE);
  analytics->OnUnlockItemLocation(PuzleItemName::MAP);
  analytics->OnBoosterHelpReachItem(PuzleItemName::MAP);
  analytics->OnLocationBoosterStart(PuzleItemName::MAP);
  // Both the memory list and the file are checked, so an event that reached only one of them would
  // still be caught.
  EXPECT_TRUE(analytics->service()->raised().empty());
  EXPECT_TRUE(FileEvents().empty());
}

}  // namespace
}  // namespace velorin
