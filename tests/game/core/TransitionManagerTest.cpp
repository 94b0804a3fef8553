// The scene transitions: the message and lives panel per gameplay state,
// fades cut short by a newer one, and which scene counts as the previous one.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "FlowFixture.h"

namespace velorin::test {
namespace {

float Alpha(const engine::ui::Text* t) {
  return t->color.a;
}

// Starts each test with the transitions and the managers already in place and no gameplay scene
// loaded; the tests then call FadeOut and watch the screen, the log and loadedScenes.
class TransitionsTest : public FlowFixture {
 protected:
  void SetUp() override {
    FlowFixture::SetUp();
    transitions = &MakeTransitions();
    game = &MakeManagers();
  }

  // Loads a gameplay scene the way the game does, and waits for the screen to clear.
  void Arrive(int buildIndex) {
    // Goes through a fade instead of loading directly, so the transition manager records the scene
    // as the one it is in.
    transitions->FadeOut(buildIndex, 0.2f);
    FinishTransition();
    ASSERT_EQ(engine->scenes().GetActiveScene().buildIndex, buildIndex);
    ASSERT_NE(GamePlayController::instance, nullptr);
  }
  // Looks only at the last entry of loadedScenes. A test that fades to the scene it is already in
  // must clear the list first, or this returns before anything has loaded.
  void StepUntilLoaded(int buildIndex) {
    StepUntil([&] { return !loadedScenes.empty() && loadedScenes.back() == buildIndex; }, 10);
    ASSERT_EQ(loadedScenes.back(), buildIndex);
  }

  engine::ui::Text* message() const { return transitions->gameplayMessage.get(); }
  engine::ui::CanvasGroup* lives() const { return transitions->lifesLeftMessage.get(); }
  bool livesShown() const { return lives()->gameObject()->activeSelf(); }
  bool messageShown() const { return message()->gameObject()->activeSelf(); }

  TransitionManager* transitions = nullptr;
  GameManager* game = nullptr;
};

// One journey between two scenes, with what should be on screen during the fade-out and during the
// fade-in. The lives have a flag for each half because travelling shows them only on arrival;
// livesGoneBy counts only when the second flag is set.
struct MessageCase {
  const char* name;
  int from;
  GameplayState state;
  int usedLifes;
  int target;
  const char* term;  // nullptr: no message at all
  bool livesWhileFadingOut;
  bool livesWhileFadingIn;  // shown when the new scene fades in
  float livesGoneBy;        // seconds into the fade-in by which the panel has faded away
};

class TransitionMessages : public TransitionsTest, public ::testing::WithParamInterface<MessageCase> {};

// Samples one transition at fixed moments: 0.7 s into the fade-out, then 0.9 s and 2.0 s after the
// load, then when the panel should be gone, and last when all is finished. The order matters,
// since the clock only moves forward.
TEST_P(TransitionMessages, ShowTheMessageAndLivesOfTheGameplayState) {
  const MessageCase& c = GetParam();
  transitions->placeNameKey = [](int buildIndex) { return buildIndex == kParkScene ? "place_park" : ""; };
  Arrive(c.from);
  // Set after Arrive, which has made sure a GamePlayController exists, and before FadeOut, so that
  // the transition starts from the state under test.
  game->totalLifeAmount = 3;
  game->usedLifesAmount = c.usedLifes;
  game->gameover = c.state == GameplayState::GameOver;
  GamePlayController::instance->SetGameplayState(c.state);

  // Needed above all by the row that goes from the neighbourhood to the neighbourhood: its arrival
  // would otherwise count as the load being waited for.
  loadedScenes.clear();
  transitions->FadeOut(c.target, 1.0f);
  // Falls between the end of the message's own fade, at 0.5 s, and the end of the 1 s fade-out.
  engine->RunFor(0.7);  // the message has faded in (0.5 s); the screen is still darkening
  EXPECT_TRUE(transitions->fadeBackground->raycastTarget()) << "taps stop at the darkening screen";
  if (!c.term) {
    EXPECT_FALSE(messageShown());
    EXPECT_FALSE(livesShown());
  } else {
    ASSERT_TRUE(messageShown());
    std::string expected = Tr(c.term);
    // This term takes a place name. The expected text comes from the same kind of translation
    // call, so it would still match if the name were lost; the search for the name rules that out.
    if (std::string(c.term) == "message_nextscene") {
      expected = engine::Localization::current()->TranslateWithReplace(c.term, Tr("place_park"));
      EXPECT_NE(message()->text.find(Tr("place_park")), std::string::npos) << message()->text;
    }
    EXPECT_EQ(message()->text, expected);
    EXPECT_GT(Alpha(message()), 0.95f);
    EXPECT_EQ(livesShown(), c.livesWhileFadingOut);
    if (c.livesWhileFadingOut) {
      // The panel counts lives left, not used: one capture out of three shows 2.
      EXPECT_EQ(transitions->lifesText->text, std::to_string(3 - c.usedLifes));
      EXPECT_GT(lives()->alpha, 0.95f);
    }
  }

  StepUntilLoaded(c.target);
  // The times given to runTo count from this moment and not from the previous call, so runTo(2.0)
  // after runTo(0.9) runs only about 1.1 s more.
  const double fadeInStart = engine->clock().time;
  auto runTo = [&](double seconds) {
    while (engine->clock().time < fadeInStart + seconds) engine->Step(kFrame);
  };
  EXPECT_FALSE(transitions->fadeBackground->raycastTarget()) << "the fade-in lets taps through";
  runTo(0.9);  // the message and the panel hold for 1 s of the fade-in
  EXPECT_EQ(messageShown(), c.term != nullptr);
  if (c.term) {
    EXPECT_GT(Alpha(message()), 0.95f);
  }
  EXPECT_EQ(livesShown(), c.livesWhileFadingIn);
  if (c.livesWhileFadingIn) {
    EXPECT_GT(lives()->alpha, 0.95f);
    EXPECT_EQ(transitions->lifesText->text, std::to_string(3 - c.usedLifes));
  }
  // One second of hold and one of the two seconds of fading have passed, so the message is on its
  // way out. The wide limits leave the shape of the fade open.
  runTo(2.0);
  if (c.term) {
    EXPECT_GT(Alpha(message()), 0.02f) << "the message fades over 2 s after its hold";
    EXPECT_LT(Alpha(message()), 0.98f);
  }
  if (c.livesWhileFadingIn) {
    // The small extra lets the last frame of the panel's fade go by: 3.05 s after a capture, 2.05
    // s after travelling.
    runTo(c.livesGoneBy + 0.05);
    EXPECT_LT(lives()->alpha, 0.02f);
  }
  FinishTransition();
  EXPECT_FALSE(messageShown());
  EXPECT_FALSE(livesShown());
  EXPECT_FALSE(transitions->mCanvas->enabled());
}

// Both rows that end in the neighbourhood expect neither message nor lives, whether the player
// walks there or is caught there. The game-over row has used all 3 lives and shows the message
// alone.
INSTANTIATE_TEST_SUITE_P(PerGameplayState, TransitionMessages,
                         ::testing::Values(
                             // A capture in the cafeteria with 3 lives: to the shed, showing the 2 left.
                             MessageCase{"CaptureOutsideTheNeighbourhood", kCafeteriaScene, GameplayState::Catched, 1,
                                         kShedScene, "message_captured", true, true, 3.0f},
                             MessageCase{"GameOver", kParkScene, GameplayState::GameOver, 3, kGameOverScene,
                                         "message_capturedmany", false, false, 0},
                             // Travel to another location names the place, and the lives show briefly on arrival.
                             MessageCase{"TravelToThePark", kNeighbourhoodScene, GameplayState::Playing, 0, kParkScene,
                                         "message_nextscene", false, true, 2.0f},
                             MessageCase{"TravelToTheNeighbourhood", kShedScene, GameplayState::Playing, 0,
                                         kNeighbourhoodScene, nullptr, false, false, 0},
                             MessageCase{"CaptureInTheNeighbourhood", kNeighbourhoodScene, GameplayState::Catched, 0,
                                         kNeighbourhoodScene, nullptr, false, false, 0}),
                         [](const ::testing::TestParamInfo<MessageCase>& info) {
                           return std::string(info.param.name);
                         });

// The second fade-out starts halfway through the first, at 0.5 s of 1 s. The first must then
// neither finish nor load its scene.
TEST_F(TransitionsTest, ANewFadeOutCutsShortTheOneRunningAndOnlyTheLatestTargetLoads) {
  transitions->FadeOut(kCafeteriaScene, 1.0f);
  engine->RunFor(0.5);
  transitions->FadeOut(kParkScene, 1.0f);

  double loadedAt = -1, clearAt = -1;
  // Notes the load and the end of loading in one pass, with -1 for not seen yet. The loop ends on
  // the first frame where loading is false, so a gap between the two fades would stop it too early
  // and fail the checks below. The frame limit keeps a transition that never ends from hanging the
  // test.
  for (int frame = 0; frame < 60 * 10 && clearAt < 0; ++frame) {
    engine->Step(kFrame);
    if (loadedAt < 0 && !loadedScenes.empty()) loadedAt = engine->clock().time;
    if (!transitions->loading) clearAt = engine->clock().time;
  }
  EXPECT_EQ(loadedScenes, std::vector<int>{kParkScene}) << "the cafeteria never loads";
  EXPECT_NEAR(clearAt - loadedAt, 3.0, 0.05) << "loading stays true until the park's fade-in ends";
  EXPECT_EQ(CountLines("Fade Out finished"), 1);
}

// Interrupts the shed's 3 s fade-in after 1 s. Loading must hold through the switch, without a
// single frame at false between the old fade-in and the new fade-out.
TEST_F(TransitionsTest, AFadeOutDuringAFadeInKeepsLoadingUntilTheNewFadeInEnds) {
  transitions->FadeOut(kShedScene, 0.5f);
  StepUntilLoaded(kShedScene);
  engine->RunFor(1.0);
  ASSERT_TRUE(transitions->loading);
  transitions->FadeOut(kWarehouseScene, 0.5f);

  bool alwaysLoading = true;
  StepUntil([&] {
    // Once false this stays false, so a drop on one frame is remembered to the end.
    alwaysLoading = alwaysLoading && transitions->loading;
    return !loadedScenes.empty() && loadedScenes.back() == kWarehouseScene;
  });
  double loadedAt = engine->clock().time;
  StepUntil([&] {
    // Stops checking just before 3 s, because the fall at the end of the fade-in is the expected
    // one and is also what ends this wait.
    if (engine->clock().time - loadedAt < 2.95) alwaysLoading = alwaysLoading && transitions->loading;
    return !transitions->loading;
  });
  EXPECT_TRUE(alwaysLoading);
  EXPECT_NEAR(engine->clock().time - loadedAt, 3.0, 0.05);
  EXPECT_EQ(CountLines("Fade In finished"), 1) << "the shed's interrupted fade-in never completes";
  EXPECT_EQ(engine->scenes().GetActiveScene().buildIndex, kWarehouseScene);
}

// With no image to darken there is nothing to wait for: the scene is up and loading is over after
// two frames, though the fade-out was asked to last 1 s.
TEST_F(TransitionsTest, ABuildIndexWithoutFadeImageStillLoads) {
  transitions->fadeBackground.reset();
  transitions->FadeOut(kMenuScene, 1.0f);
  engine->Step(kFrame);
  engine->Step(kFrame);
  EXPECT_EQ(engine->scenes().GetActiveScene().buildIndex, kMenuScene);
  EXPECT_FALSE(transitions->loading);
}

TEST_F(TransitionsTest, TheStartUpSceneOpenedAgainBringsAnInertCopyThatLeavesWithItsScene) {
  Arrive(kParkScene);
  TransitionManager* copy = nullptr;
  // Runs when the start-up scene is loaded below, and so makes a second TransitionManager while
  // the first is still alive.
  populate[kStartupScene] = [&] { copy = &MakeTransitions(); };
  engine->scenes().LoadScene(kStartupScene);
  engine->Step(kFrame);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(TransitionManager::instance, transitions) << "the first keeps the run";
  EXPECT_TRUE(Logged(engine::LogLevel::Warning, "ya existe un TransitionManager"));
  EXPECT_FALSE(copy->mCanvas->enabled());
  // The copy is destroyed with its scene, after which the plain pointer must not be used; the
  // handle can still be asked and then reads as empty.
  engine::Handle<TransitionManager> copyHandle(copy);

  loadedScenes.clear();
  transitions->FadeOut(kShedScene, 0.2f);
  FinishTransition();
  EXPECT_EQ(loadedScenes, std::vector<int>{kShedScene}) << "the copy drives no loads of its own";
  // The start-up scene was opened directly and not by a fade, so it does not count: the park
  // remains the scene that was left.
  EXPECT_EQ(transitions->previousScene, kParkScene);
  EXPECT_FALSE(copyHandle) << "the copy is not kept across loads";
}

// previousScene is the scene that was up when a fade-out finished; the
// configuration scene is never one of them.
class PreviousSceneTest : public FlowFixture {};

// Builds the transitions and the managers inside the scenes that bring them, instead of up front
// as TransitionsTest does, because the run has to begin before either exists.
TEST_F(PreviousSceneTest, FollowsTheRunFromStartUpThroughAGameBackToTheMenu) {
  TransitionManager* transitions = nullptr;
  populate[kStartupScene] = [&] { transitions = &MakeTransitions(); };
  populate[kConfigurationScene] = [&] { MakeManagers(); };
  engine->scenes().LoadScene(kStartupScene);
  engine->Step(kFrame);
  ASSERT_NE(transitions, nullptr);
  EXPECT_EQ(transitions->currentLoadedScene.buildIndex, kStartupScene);
  EXPECT_EQ(transitions->previousScene, 0);

  transitions->FadeOut(kConfigurationScene, 0.05f);  // as the logo does
  // Only the configuration scene was asked for; it moves on to the menu by itself, and the wait
  // covers both.
  FinishTransition();
  EXPECT_EQ(loadedScenes, (std::vector<int>{kStartupScene, kConfigurationScene, kMenuScene}));
  EXPECT_EQ(transitions->currentLoadedScene.buildIndex, kMenuScene);
  EXPECT_EQ(transitions->previousScene, 0) << "the configuration scene never becomes the loaded scene";

  struct Step {
    std::function<void()> go;
    int loaded;
    int previous;
  };
  // The rows form one journey and cannot be reordered: each one's previous scene is the scene
  // loaded by the row before, starting from the menu reached above.
  const Step run[] = {
      {[] { GameManager::instance->LoadGameScene(); }, kNeighbourhoodScene, kMenuScene},
      {[&] { transitions->FadeOut(kParkScene, 2); }, kParkScene, kNeighbourhoodScene},
      {[&] { transitions->FadeOut(kMenuScene, 0.5f); }, kMenuScene, kParkScene},
  };
  for (const Step& s : run) {
    s.go();
    FinishTransition();
    EXPECT_EQ(transitions->currentLoadedScene.buildIndex, s.loaded);
    EXPECT_EQ(transitions->previousScene, s.previous) << "after loading " << s.loaded;
  }
}

}  // namespace
}  // namespace velorin::test
