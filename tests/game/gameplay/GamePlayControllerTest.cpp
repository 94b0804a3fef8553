/*
 * Loads scenes with a gameplay controller in them and checks what it does to lives, state, fog,
 * analytics and the next target scene. Where the outcome depends on the game mode or on how the
 * player arrived, the managers are set before the load, because the controller is initialised
 * during it. The tests then call the controller directly or step frames until a state or a target
 * scene appears. RecordingController writes its hooks into a journal that Count reads. The
 * journal, the managers and the raised events outlive a scene, so tests with several loads reset
 * them or compare with an earlier count.
 */
#include "game/gameplay/GamePlayController.h"

#include <gtest/gtest.h>

#include "engine/render/RenderSystem.h"

#include "GameplayFixture.h"
#include "engine/motion/LegacyAnimation.h"
#include "game/ui/GameOverWindowController.h"
#include "game/gameplay/GameplayControllerGameOver1.h"
#include "game/gameplay/GameplayControllerNeighborhood.h"
#include "game/gameplay/GameplayPauseController.h"

namespace velorin::test {
namespace {

using GamePlayControllerTest = GameplayFixture;

// Counts over everything the service has raised so far in the test, by exact name; a test that
// loops over cases has to subtract the count it started with.
int AnalyticsCount(const AnalyticsManager& a, const std::string& name) {
  int n = 0;
  for (const auto& e : a.service()->raised())
    if (e.name == name) ++n;
  return n;
}

TEST_F(GamePlayControllerTest, FogAndViewDistanceFollowTheGameMode) {
  // The first pair is what UpdateFog is given, the second what should come out. In EXTREME play 13
  // and 18 go in but 6 and 9 come out, so the arguments matter only in its cut-scenes; the other
  // modes have no fog and see as far as 300 whatever is passed.
  struct Case {
    GameMode mode;
    bool cutScene;
    float start, end;
    bool fog;
    float fogStart, fogEnd, farClip;
  };
  const Case cases[] = {
      {GameMode::EXTREME, false, 13, 18, true, 6, 9, 15},   // play: close black fog
      {GameMode::EXTREME, true, 13, 18, true, 13, 18, 45},  // an in-game cut-scene
      {GameMode::EXTREME, true, 20, 30, true, 20, 30, 45},  // the game-over cut-scene
      {GameMode::NORMAL, false, 13, 18, false, 0, 0, 300}, {GameMode::GHOST, true, 20, 30, false, 0, 0, 300},
      {GameMode::HARD, false, 13, 18, false, 0, 0, 300},
  };
  // Added so that the fog can be checked where it arrives as well as in the controller's own
  // renderSettings.
  auto* render = engine->AddSystem(std::make_unique<engine::RenderSystem>(*engine));
  RecordingController& gc = LoadScene(3);
  // One controller goes through the rows in order, so the fog-less modes come after EXTREME has
  // switched the fog on and show that UpdateFog also takes it away again.
  for (const Case& c : cases) {
    SCOPED_TRACE(engine::Str(ToString(c.mode), c.cutScene ? " cut-scene" : " play"));
    game->selectedGameMode = c.mode;
    gc.UpdateFog(c.cutScene, c.start, c.end);
    const GameplayRenderSettings& r = gc.renderSettings;
    EXPECT_EQ(r.fog, c.fog);
    // What the renderer is given (the pictures are checked in ModeRenderSettingsTest).
    EXPECT_EQ(render->settings.fog, c.fog);
    // The distances in the fog-less rows are zeros that only fill the table, so they are compared
    // only when fog is on.
    if (c.fog) {
      EXPECT_EQ(render->settings.fogEndDistance, c.fogEnd);
    }
    EXPECT_EQ(r.farClipPlane, c.farClip);
    if (c.fog) {
      EXPECT_EQ(r.fogStartDistance, c.fogStart);
      EXPECT_EQ(r.fogEndDistance, c.fogEnd);
      EXPECT_TRUE(r.linearFog);
      EXPECT_EQ(r.fogColor, engine::Color(0, 0, 0, 1));
      EXPECT_TRUE(r.flatBlackAmbient);
      EXPECT_FALSE(r.skybox);
    } else {
      EXPECT_FALSE(r.flatBlackAmbient) << "the scene keeps its own ambient light and skybox";
      EXPECT_TRUE(r.skybox);
    }
  }
}

TEST_F(GamePlayControllerTest, CapturesSpendLivesOutsideTheNeighbourhoodUntilTheGameIsOver) {
  struct Case {
    GameMode mode;
    int buildIndex;
    // Equal to the lives of the mode: with 3 lives, three captures bring currentLifes to 0 and
    // play still goes on; the fourth brings it to -1 and ends the game.
    int capturesBeforeGameOver;  // -1: never over
  };
  const Case cases[] = {
      {GameMode::NORMAL, 4, 3},  // the fourth capture in the shed ends it
      {GameMode::HARD, 7, 3},
      {GameMode::EXTREME, 5, 1},  // the second in the cafeteria
      {GameMode::NORMAL, 3, -1},  // the neighbourhood costs no life
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(engine::Str(ToString(c.mode), " in build index ", c.buildIndex));
    int gameOversBefore = AnalyticsCount(*analytics, "GameOver");
    game->selectedGameMode = c.mode;
    // The game manager outlives the scenes, so the lives spent and the game over of the previous
    // row would otherwise carry into this one.
    game->usedLifesAmount = 0;
    game->gameover = false;
    transitions->previousScene = 2;  // a new game from the menu
    RecordingController& gc = LoadScene(c.buildIndex);
    EXPECT_EQ(game->totalLifeAmount, c.mode == GameMode::EXTREME ? 1 : 3);
    // Where no life is spent, six captures are made, twice the three lives of NORMAL, so a life
    // taken by mistake would end the game within the loop.
    int captures = c.capturesBeforeGameOver < 0 ? 6 : c.capturesBeforeGameOver;
    for (int i = 1; i <= captures; ++i) {
      // Cleared before each capture, so that the shed has to be chosen anew and is not just left
      // over from the one before.
      transitions->targetScene = 0;
      gc.OnGetCatched();
      EXPECT_EQ(gc.gameplayState(), GameplayState::Catched) << "capture " << i;
      // This holds for build index 3 too, because RecordingController has the base class's rules;
      // the neighbourhood's own controller, which reloads its scene, has the next test.
      EXPECT_EQ(transitions->targetScene, 4) << "capture " << i << " goes to the shed";
      EXPECT_FALSE(game->gameover);
    }
    if (c.capturesBeforeGameOver < 0) {
      EXPECT_EQ(game->usedLifesAmount, 0);
      continue;
    }
    EXPECT_EQ(game->currentLifes(), 0) << "the last life is still there";
    // 3 lives less 4 captures, or 1 less 2, gives -1: the game ends when the count drops below
    // zero, not when it reaches it.
    gc.OnGetCatched();
    EXPECT_EQ(gc.gameplayState(), GameplayState::GameOver);
    EXPECT_EQ(transitions->targetScene, 8) << "the game-over scene";
    EXPECT_TRUE(game->gameover);
    EXPECT_EQ(game->currentLifes(), -1);
    EXPECT_EQ(AnalyticsCount(*analytics, "GameOver"), gameOversBefore + 1);
  }
}

TEST_F(GamePlayControllerTest, ACaptureInTheNeighbourhoodReloadsItForFree) {
  // With a single life, the second of the three captures would already end the game if captures
  // here cost anything.
  game->selectedGameMode = GameMode::EXTREME;
  transitions->previousScene = 2;
  // Set by hand because LoadScene clears its callback after one load; this one stays, so each
  // reload of the neighbourhood gets a new controller.
  populate[3] = [this] {
    engine::GameObject* o = engine->CreateObject("GameplayController");
    o->AddComponent<GameplayControllerNeighborhood>()->scene = GameScene::BARRIO;
  };
  engine->scenes().LoadScene(3);
  engine->Step(kFrame);
  for (int capture = 1; capture <= 3; ++capture) {
    SCOPED_TRACE(engine::Str("capture ", capture));
    // A handle rather than a pointer, because the reload destroys this controller and the wait
    // below has to notice that.
    engine::Handle<GamePlayController> caught(GamePlayController::instance);
    ASSERT_TRUE(caught);
    caught->OnGetCatched();
    EXPECT_EQ(caught->gameplayState(), GameplayState::Catched);
    EXPECT_EQ(transitions->targetScene, 3) << "not the shed";
    // Both halves are needed: instance is still set before the old controller goes, and the old
    // one can be gone before its successor has woken.
    StepUntil([&] { return !caught && GamePlayController::instance; }, 3);
    EXPECT_EQ(engine->scenes().GetActiveScene().buildIndex, 3);
    EXPECT_EQ(game->currentLifes(), 1) << "the one life of EXTREME is kept";
    EXPECT_FALSE(game->gameover);
  }
  EXPECT_EQ(AnalyticsCount(*analytics, "DayOver"), 0);
}

TEST_F(GamePlayControllerTest, KeysOnLockedDoorsCompleteTheirPuzzlesAndReadingTheMapOpensIt) {
  RecordingController& gc = LoadScene(6);
  gc.OnUsePuzleItem(PuzleItemName::LLAVE_GUARDA);
  gc.OnUsePuzleItem(PuzleItemName::LLAVE_ALMACEN_CAFETERIA);
  gc.OnUsePuzleItem(PuzleItemName::ROPE);
  // The rope leaves no entry, so using it completes no puzzle here. The missing \" replay\" suffix
  // shows that the keys count as fresh actions and not as ones restored on arrival.
  EXPECT_EQ(calls, (std::vector<std::string>{"use GUARD_ROOM_OPEN", "use ABRIR_GARAJE_CAFETERIA"}));

  calls.clear();
  gc.OnMakePuzleAction(PuzleName::READ_MAP, true);
  EXPECT_TRUE(calls.empty()) << "a replay on arrival never opens the map";
  gc.OnMakePuzleAction(PuzleName::CUT_WIRE, false);
  gc.OnMakePuzleAction(PuzleName::READ_MAP, false);
  EXPECT_EQ(calls, (std::vector<std::string>{"map"}));
}

TEST_F(GamePlayControllerTest, ANewGameStartsInItsFirstSceneWithoutAnArrivalCutScene) {
  game->selectedGameMode = GameMode::EXTREME;
  transitions->previousScene = 2;  // from the menu
  // The arrival timeline is supplied on purpose: the test is that a new game ignores it.
  RecordingController& gc = LoadScene(3, [&](RecordingController& c) { c.enterAnimation = MakeTimeline(4); });
  EXPECT_EQ(game->totalLifeAmount, 1);
  EXPECT_EQ(AnalyticsCount(*analytics, "StartGame"), 1);
  // Reads the latest event, so StartGame must also be the last one raised during the load.
  EXPECT_EQ(analytics->service()->raised().back().params.at("GameMode"), "EXTREME");
  // Longer than the 4 second timeline, so an arrival cut-scene played by mistake would have ended
  // by now and noted \"after enter\".
  engine->RunFor(5);
  EXPECT_EQ(gc.gameplayState(), GameplayState::Starting) << "the first visit stays in Starting";
  EXPECT_EQ(Count("after enter"), 0);
  EXPECT_EQ(gc.renderSettings.farClipPlane, 15) << "the fog of the mode is set up";
}

TEST_F(GamePlayControllerTest, ArrivingFromAnotherLocationPlaysTheArrivalCutSceneThenPlays) {
  transitions->previousScene = 4;
  engine::Transform* van = nullptr;
  engine::TimelinePlayer* timeline = nullptr;
  RecordingController& gc = LoadScene(7, [&](RecordingController& c) {
    van = engine->CreateObject("Van")->transform();
    // MakeTimeline moves the van's x from 0 to 1 over the 4 seconds, which lets the end pose be
    // read from its position.
    c.enterAnimation = timeline = MakeTimeline(4, van);
  });
  EXPECT_EQ(AnalyticsCount(*analytics, "StartGame"), 0);
  EXPECT_TRUE(timeline->gameObject()->activeSelf());
  EXPECT_EQ(gc.gameplayState(), GameplayState::Starting);
  double took = StepUntil([&] { return gc.gameplayState() == GameplayState::Playing; });
  EXPECT_NEAR(took, 4.0, 3 * kFrame);
  EXPECT_FALSE(timeline->gameObject()->activeSelf()) << "the cut-scene object is switched off after";
  // One frame before the end x would be 1 - 1/240, about 0.996, so a value of 1 means that the
  // timeline was evaluated at its very end and not merely stopped on the last frame.
  EXPECT_FLOAT_EQ(van->localPosition().x, 1.0f) << "the timeline was left at its end pose";
  EXPECT_EQ(Count("after enter"), 1);
}

TEST_F(GamePlayControllerTest, SkippingOrHavingNoArrivalCutSceneEndsTheArrivalAtOnce) {
  transitions->previousScene = 5;
  RecordingController& none = LoadScene(6);
  EXPECT_EQ(none.gameplayState(), GameplayState::Playing) << "no timeline: straight to play";

  // Ten seconds long, so that an arrival still going after 1 second and over within three frames
  // of SkipIntro can only have been ended by the skip.
  RecordingController& gc = LoadScene(5, [&](RecordingController& c) { c.enterAnimation = MakeTimeline(10); });
  engine->RunFor(1);
  EXPECT_EQ(gc.gameplayState(), GameplayState::Starting);
  gc.SkipIntro();
  double took = StepUntil([&] { return gc.gameplayState() == GameplayState::Playing; });
  EXPECT_LE(took, 3 * kFrame);
  EXPECT_FALSE(gc.skipIntro) << "cleared when the arrival ends";
}

TEST_F(GamePlayControllerTest, TheShedArrivalDependsOnHowThePlayerGotThere) {
  // All three rows use a 9 second timeline. By van, play starts after 3.25 seconds, before the
  // timeline is over; sent back from the shed to the shed, it starts at 5 and leaves 9 - 5 = 4
  // seconds; caught elsewhere, it runs in full.
  struct Case {
    const char* what;
    bool caught;
    int previous;
    double firstTime;  // timeline time on the first frame, at least
    double playingAfter;
  };
  const Case cases[] = {
      {"by van", false, 5, 0, 3.25},
      {"caught in the shed, sent back to it", true, 4, 5, 4},  // 9 s timeline from 5 s
      {"caught elsewhere", true, 6, 0, 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    game->playerCatched = c.caught;
    transitions->previousScene = c.previous;
    engine::TimelinePlayer* timeline = nullptr;
    RecordingController& gc =
        LoadScene(4, [&](RecordingController& s) { s.enterAnimation = timeline = MakeTimeline(9); });
    // At least, not equal, because LoadScene has already stepped a frame. For the rows that start
    // at 0 this says little; there the time until play tells the cases apart.
    EXPECT_GE(timeline->time(), c.firstTime);
    double took = StepUntil([&] { return gc.gameplayState() == GameplayState::Playing; });
    EXPECT_NEAR(took, c.playingAfter, 3 * kFrame);
  }
}

TEST_F(GamePlayControllerTest, LeavingByVanFadesOutUnderTheEndOfTheDepartureCutScene) {
  engine::TimelinePlayer* timeline = nullptr;
  RecordingController& gc =
      LoadScene(5, [&](RecordingController& c) { c.leaveAnimation = timeline = MakeTimeline(5); });
  // Copied before the departure begins, since the controller belongs to the scene that is being
  // left.
  const float fadeTime = gc.leaveSceneFadeTime;
  // A GameScene value is two below its build index, as LoadScene's cast shows, so PARQUE is
  // awaited as target scene 7.
  gc.OnNewLocationSelected(GameScene::PARQUE);
  EXPECT_EQ(gc.gameplayState(), GameplayState::Ending);
  EXPECT_EQ(Count("finalize"), 1);
  EXPECT_TRUE(timeline->isPlaying());
  EXPECT_NE(transitions->targetScene, 7) << "the fade waits for the cut-scene";
  double took = StepUntil([&] { return transitions->targetScene == 7; });
  // The fade starts its own length before the 5 second timeline ends, so that both finish
  // together: a fade of 1 second, for instance, would set the target after 4.
  EXPECT_NEAR(took, 5.0 - fadeTime, 3 * kFrame);
}

TEST_F(GamePlayControllerTest, ADepartureWithoutCutSceneOrSkippedFadesAtOnce) {
  RecordingController& none = LoadScene(6);
  none.OnNewLocationSelected(GameScene::BARRIO);
  // Checked without stepping a frame: with no timeline to wait for, the target is set within the
  // call.
  EXPECT_EQ(transitions->targetScene, 3);
  engine->RunFor(3);
  EXPECT_EQ(Count("after leave"), 0) << "no departure timeline: no AfterLeaveCutScene";

  RecordingController& gc = LoadScene(4, [&](RecordingController& c) { c.leaveAnimation = MakeTimeline(8); });
  gc.OnNewLocationSelected(GameScene::ALMACEN);
  engine->RunFor(0.5);
  // The first half of the test left the target at 3, so a 6 can come only from this departure, and
  // half a second into an 8 second timeline it must not be there yet.
  EXPECT_NE(transitions->targetScene, 6) << "the fade waits for the cut-scene";
  gc.SkipIntro();
  double took = StepUntil([&] { return transitions->targetScene == 6; });
  EXPECT_LE(took, 2 * kFrame);
}

TEST_F(GamePlayControllerTest, PausingTheAppOpensThePauseWindowOnlyDuringPlay) {
  auto& pause = Persistent<GameplayPauseController>();
  RecordingController& gc = LoadScene(3);
  (void)gc;
  struct Case {
    const char* what;
    int currentScene;
    bool loading;
    bool paused;  // the app goes to the background, not back
    bool opens;
  };
  const Case cases[] = {
      {"during play", 3, false, true, true},
      {"during a transition", 3, true, true, false},
      {"in the menu", 2, false, true, false},
      {"coming back", 3, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The pause controller is kept for all the cases, so a pause opened by the one before is
    // closed first; otherwise it would be taken for this one's.
    pause.OnExitPause();
    // The transition state is written directly, so that the menu and a running load can be tried
    // without leaving the loaded scene.
    transitions->currentLoadedScene.buildIndex = c.currentScene;
    transitions->loading = c.loading;
    engine->SetApplicationPaused(c.paused);
    EXPECT_EQ(pause.paused, c.opens);
    EXPECT_EQ(engine->clock().timeScale, c.opens ? 0.0f : 1.0f);
    // Brings the app back to the foreground, so that pausing it in the next case is a real change
    // again.
    engine->SetApplicationPaused(false);
  }
}

TEST_F(GamePlayControllerTest, BackToTheMenuFromThePauseWindowLeavesTheGame) {
  auto& pause = Persistent<GameplayPauseController>();
  RecordingController& gc = LoadScene(6);
  gc.OnClickPauseButton();
  EXPECT_TRUE(pause.paused);
  // This one call has to undo the pause, finalise the scene, raise LeaveGame and pick the menu as
  // target; no frame is stepped before the checks.
  gc.OnBackToMenuFromPause();
  EXPECT_FALSE(pause.paused);
  EXPECT_EQ(engine->clock().timeScale, 1.0f) << "time runs again before the fade";
  EXPECT_EQ(Count("finalize"), 1);
  EXPECT_EQ(AnalyticsCount(*analytics, "LeaveGame"), 1);
  EXPECT_EQ(transitions->targetScene, 2);
}

TEST_F(GamePlayControllerTest, ClosingTheSceneFinalisesOnlyACaptureAndSilencesEverything) {
  RecordingController& gc = LoadScene(5);
  gc.OnStartGetAttacked();
  EXPECT_TRUE(audio->IsSoundGroupPlaying("player_scream"));
  // The state is set by hand instead of through OnNewLocationSelected, which would have noted a
  // \"finalize\" of its own, so the count below shows only what closing the scene does.
  gc.SetGameplayState(GameplayState::Ending);
  gc.OnCloseGameplayScene();
  EXPECT_EQ(Count("finalize"), 0) << "a departure by van has finalised already";
  EXPECT_FALSE(audio->IsSoundGroupPlaying("player_scream"));
  // The journal adds up: one entry for each of the two states makes the 2 expected after the loop.
  for (GameplayState s : {GameplayState::Catched, GameplayState::GameOver}) {
    gc.SetGameplayState(s);
    gc.OnCloseGameplayScene();
  }
  EXPECT_EQ(Count("finalize"), 2);
}

TEST_F(GamePlayControllerTest, AnAnimationActionCarriesTheCameraAlongItsPassage) {
  engine::Transform* camera = nullptr;
  engine::Transform* start = nullptr;
  AnimationActionData data;
  RecordingController& gc = LoadScene(3, [&](RecordingController& c) {
    camera = engine->CreateObject("PlayerCam")->transform();
    // The passage plays its clip on this component of the camera, as the IsPlaying check below
    // shows.
    camera->gameObject()->AddComponent<engine::LegacyAnimation>();
    start = engine->CreateObject("RopeTop")->transform();
    start->SetPosition({0, 4, -3});
    engine::Transform* end = engine->CreateObject("RopeBottom")->transform();
    end->SetPosition({0, 1.6f, -5});
    data.startPoint = start;
    data.endPoint = end;
    c.playerCamera = camera;
  });
  // The load handed over only the camera; the passage data is passed later, by value or reference,
  // in OnDoAnimationAction, so the clip can still be completed here.
  data.actionAnimation.name = "ClimbDown";
  engine::ClipCurve down;
  down.property = engine::ClipProperty::PositionY;
  down.curve.AddKey(0, 0);
  // The keys are relative to the start point, from which the camera hangs while the clip plays: 4
  // - 2.4 = 1.6, the height of the end point.
  down.curve.AddKey(2, -2.4f);
  data.actionAnimation.curves.push_back(down);

  gc.OnDoAnimationAction(nullptr, data);
  engine->RunFor(0.3);
  EXPECT_EQ(camera->parent(), start) << "without a parent the passage hangs the camera from its start point";
  EXPECT_TRUE(camera->GetComponent<engine::LegacyAnimation>()->IsPlaying("ClimbDown"));
  // Brings the time to 1.3 of the clip's 2 seconds, so the camera is on its way and the coroutine
  // must still be running.
  engine->RunFor(1.0);
  EXPECT_LT(camera->position().y, 4.0f) << "the clip moves the camera down";
  EXPECT_TRUE(gc.IsCoroutineRunning("DoAnimationAction"));
  StepUntil([&] { return !gc.IsCoroutineRunning("DoAnimationAction"); }, 3);
  EXPECT_FALSE(gc.IsCoroutineRunning("DoAnimationAction"));
  EXPECT_EQ(camera->parent(), nullptr) << "unparented at the end";
  // Letting go of the parent must keep the world position: the local height of -2.4 under the
  // start point becomes 1.6 with no parent, and not -2.4.
  EXPECT_NEAR(camera->position().y, 4.0f - 2.4f, 1e-3);
}

TEST_F(GamePlayControllerTest, TheGameOverScenePlaysItsCutSceneUnderCloseFogThenShowsTheWindow) {
  game->selectedGameMode = GameMode::EXTREME;
  game->gameover = true;
  transitions->previousScene = 5;
  engine::GameObject* window = nullptr;
  engine::TimelinePlayer* cutScene = nullptr;
  auto& gc = LoadScene<GameplayControllerGameOver1>(8, [&](GameplayControllerGameOver1& c) {
    window = engine->CreateObject("GameOverWindow");
    window->SetActive(false);
    engine::GameObject* o = engine->CreateObject("GameOverWindowController");
    // Kept inactive until its window is assigned, so that the controller wakes with the window it
    // has to show.
    o->SetActive(false);
    o->AddComponent<GameOverWindowController>()->window = window;
    o->SetActive(true);
    c.gameOverCutScene = cutScene = MakeTimeline(8);
  });
  EXPECT_TRUE(cutScene->isPlaying());
  // The cut-scene row for EXTREME in the fog test: 20 and 30 are used as given, with the view cut
  // at 45.
  EXPECT_EQ(gc.renderSettings.fogStartDistance, 20);
  EXPECT_EQ(gc.renderSettings.fogEndDistance, 30);
  EXPECT_EQ(gc.renderSettings.farClipPlane, 45);
  EXPECT_EQ(AnalyticsCount(*analytics, "StartGame"), 0);
  // The limit of 12 seconds lies beyond the 8 second cut-scene, so a window that never opens fails
  // the time check instead of holding up the test.
  double took = StepUntil([&] { return window->activeSelf(); }, 12);
  EXPECT_NEAR(took, 8.0, 3 * kFrame);
  EXPECT_EQ(gc.renderSettings.farClipPlane, 15) << "the play fog is back";
}

}  // namespace
}  // namespace velorin::test
