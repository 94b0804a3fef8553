/*
 * Checks the HUD's wiring, the buttons each situation shows, the action loader, the radar, the
 * interface settings and how the HUD comes through the configuration scene. Most tests spawn the
 * shipped template, call the HUD's event methods directly and read visibility back by field name.
 * The layout tests also spawn a player, because the update methods take posture, hiding and
 * driving from the player's flags, which a test must set before the call. The configuration tests
 * spawn no HUD themselves: loading the scene has to make it.
 */
#include <gtest/gtest.h>

#include "HudFixture.h"
#include "engine/core/SettingsStore.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/GameScenes.h"
#include "game/core/GameManager.h"
#include "game/core/TransitionManager.h"
#include "game/ui/MessagesManager.h"
#include "game/world/PuzleItemBehaviour.h"

#include <functional>

namespace velorin::test {
namespace {

class GameUIManagerTest : public HudFixture {};

const char* const kElements[] = {"gameUIContent", "pauseButton", "interactButton",  "hideButton",
                                 "dropButton",    "crawlButton", "skipIntroButton", "leaveCarButton",
                                 "shootButton",   "joystick",    "hintsButton",     "rechargeWeaponVideoButton",
                                 "radarUI",       "alertIcon",   "actionLoader",    "interactableTxt",
                                 "municionText"};

TEST_F(GameUIManagerTest, TheShippedHudWiresEveryElement) {
  SpawnHud();
  // Only has_value is checked, so an element that is wired but hidden passes.
  for (const char* name : kElements) EXPECT_TRUE(hud->IsShown(name).has_value()) << name;
  EXPECT_TRUE(hud->interactableTxt && hud->interactButtonText && hud->municionText && hud->radarName &&
              hud->radarDistanceText && hud->actionLoader && hud->interfaceGroup);
  for (const auto* h :
       {&hud->gameUIContent, &hud->pauseButton, &hud->interactButton, &hud->hideButton, &hud->dropButton,
        &hud->crawlButton, &hud->skipIntroButton, &hud->leaveCarButton, &hud->shootButton, &hud->joystick,
        &hud->hintsButton, &hud->rechargeWeaponVideoButton, &hud->radarUI, &hud->alertIcon})
    EXPECT_TRUE(*h);
  // An unknown name must give an empty optional rather than false. The fixture's Shown relies on
  // this to report a misspelled field instead of taking it for a hidden one.
  EXPECT_FALSE(hud->IsShown("noSuchButton").has_value());
  // front() is evaluated only when the expectation fails, so it is never called on an empty list.
  EXPECT_TRUE(warnings.empty()) << warnings.front();
}

}  // namespace
}  // namespace velorin::test

namespace velorin::test {
namespace {

// Every element the visibility rules govern, in the order of the checks.
const char* const kButtons[] = {"joystick",       "crawlButton",     "pauseButton",    "hintsButton",
                                "dropButton",     "hideButton",      "shootButton",    "rechargeWeaponVideoButton",
                                "leaveCarButton", "skipIntroButton", "interactButton", "alertIcon"};

class HudLayoutTest : public HudFixture {
 protected:
  void SetUp() override {
    HudFixture::SetUp();
    player = SpawnPlayer();
    ASSERT_NE(player, nullptr);
    SpawnHud();
    // A bare item without a template is enough here, since the tests only look at whether its
    // object is active.
    engine::GameObject* itemObject = engine->CreateObject("Rope");
    item = itemObject->AddComponent<PuzleItemBehaviour>();
  }
  // Sets the player's side only. The HUD is not told, so a test that expects the drop button must
  // call OnTakeItem as well.
  void Carry() {
    player->carryingItem = true;
    player->currentItem = item;
  }
  // The buttons shown now, as a space-separated list in kButtons order.
  std::string ShownButtons() const {
    // Gives an empty string when nothing is shown, which is what the step after the skipped intro
    // expects.
    std::string out;
    for (const char* b : kButtons)
      if (Shown(b)) out += std::string(out.empty() ? "" : " ") + b;
    return out;
  }

  PlayerController* player = nullptr;
  PuzleItemBehaviour* item = nullptr;
};

// The steps build on each other, so their order matters. The item taken in the second step stays
// in hand, which is why the drop button returns after hiding and after the kart. No step clears
// carryingItem, so the button's final disappearance has to come from the OnDropItem call.
TEST_F(HudLayoutTest, EachSituationShowsItsButtons) {
  struct Step {
    const char* situation;
    std::function<void()> act;
    const char* shown;
  };
  const Step steps[] = {
      {"start of play", [&] { hud->Initialize(); }, "joystick crawlButton pauseButton hintsButton"},
      {"an item in hand",
       [&] {
         Carry();
         hud->OnTakeItem();
       },
       "joystick crawlButton pauseButton hintsButton dropButton"},
      {"in a hiding place's zone", [&] { hud->OnEnterHidingPlace(); },
       "joystick crawlButton pauseButton hintsButton dropButton hideButton"},
      {"hidden",
       [&] {
         // The flag comes before the call, because UpdateHideUI takes no argument. The drop button
         // goes while hidden although the item is still carried.
         player->isHidden = true;
         hud->UpdateHideUI();
       },
       "pauseButton hintsButton hideButton"},
      {"out again",
       [&] {
         player->isHidden = false;
         hud->UpdateHideUI();
       },
       "joystick crawlButton pauseButton hintsButton dropButton hideButton"},
      {"left the zone", [&] { hud->OnLeaveHidingPlace(); }, "joystick crawlButton pauseButton hintsButton dropButton"},
      {"in the kart",
       [&] {
         player->onCar = true;
         hud->UpdateCarUI();
       },
       "joystick pauseButton hintsButton leaveCarButton"},
      {"out of the kart",
       [&] {
         player->onCar = false;
         hud->UpdateCarUI();
       },
       "joystick crawlButton pauseButton hintsButton dropButton"},
      {"dropped", [&] { hud->OnDropItem(); }, "joystick crawlButton pauseButton hintsButton"},
      {"arrival cut-scene",
       [&] {
         hud->HideGameUI();
         hud->ShowSkipButton();
       },
       "skipIntroButton"},
      {"skipped", [&] { hud->OnSkipIntro(); }, ""},
  };
  for (const Step& s : steps) {
    s.act();
    // EXPECT lets the later steps run after a mismatch, but they start from the state the failed
    // step left.
    EXPECT_EQ(ShownButtons(), s.shown) << s.situation;
  }
}

TEST_F(HudLayoutTest, TheKartAndAnInGameCutSceneHideTheCarriedItemAndGiveItBack) {
  hud->Initialize();
  // OnTakeItem is not called, so hiding the item has to work from the player's currentItem alone.
  Carry();
  player->onCar = true;
  hud->UpdateCarUI();
  EXPECT_FALSE(item->gameObject()->activeSelf());
  player->onCar = false;
  hud->UpdateCarUI();
  EXPECT_TRUE(item->gameObject()->activeSelf());

  MessagesManager::instance->ShowLocalizedMessage("message_rodnear", -1);
  hud->OnStartInGameCutScene(false);
  EXPECT_TRUE(hud->cutSceneEnabled);
  EXPECT_FALSE(Shown("gameUIContent"));
  EXPECT_FALSE(item->gameObject()->activeSelf());
  // The button and item changes are checked at once, but the message panel gets half a second to
  // close.
  Run(0.5);
  EXPECT_FALSE(MessagesManager::instance->panelActive()) << "the cut-scene hides the message";
  hud->OnExitCinematic(false);
  EXPECT_FALSE(hud->cutSceneEnabled);
  EXPECT_TRUE(Shown("gameUIContent"));
  EXPECT_TRUE(item->gameObject()->activeSelf());
}

TEST_F(HudLayoutTest, TheCrawlAndHideButtonsShowThePostureAndThePlace) {
  // Reads the sprite name from the button's Icon child, which must exist. Without a sprite it
  // returns an empty string, so the search below fails as an ordinary mismatch instead of a crash.
  auto icon = [&](const engine::Handle<engine::GameObject>& button) {
    auto* image = button->transform()->Find("Icon")->gameObject()->GetComponent<engine::ui::Image>();
    return image->sprite ? image->sprite->name : std::string();
  };
  player->standup = false;
  hud->UpdateStandupSprite();
  EXPECT_NE(icon(hud->crawlButton).find("icon_crouch"), std::string::npos);
  player->standup = true;
  hud->UpdateStandupSprite();
  EXPECT_NE(icon(hud->crawlButton).find("icon_standup"), std::string::npos);
  player->isHidden = true;
  hud->UpdateHideUI();
  EXPECT_NE(icon(hud->hideButton).find("icon_unhide"), std::string::npos);
  player->isHidden = false;
  hud->UpdateHideUI();
  // The search for icon_hide cannot pass on the previous sprite, because icon_unhide does not
  // contain that text.
  EXPECT_NE(icon(hud->hideButton).find("icon_hide"), std::string::npos);
}

// The HUD as play starts.
class HudTest : public HudFixture {
 protected:
  // No player is spawned, so the tests built on this cover HUD behaviour that has to work without
  // one.
  void SetUp() override {
    HudFixture::SetUp();
    SpawnHud();
    hud->Initialize();
  }
};

TEST_F(HudTest, TheLoaderFillsOverSixSecondsOnceAtATime) {
  hud->SetInteractableText("Bin");
  hud->StartLoadingAction();
  EXPECT_TRUE(Shown("actionLoader"));
  EXPECT_EQ(hud->interactableTxt->text, "") << "the loader takes the name's place";
  // Half of six seconds gives the expected fill of 0.5. Had the second start been accepted, the
  // fill would be back near 0. The next two waits bracket the end: still loading at 5.9 s,
  // finished at 6.1 s.
  Run(3);
  hud->StartLoadingAction();  // ignored: one loader at a time
  EXPECT_NEAR(hud->loaderFill(), 0.5f, 0.02f);
  Run(2.9);
  EXPECT_TRUE(hud->loadingInteraction);
  Run(0.2);
  EXPECT_FALSE(hud->loadingInteraction);
  EXPECT_FALSE(Shown("actionLoader"));
}

TEST_F(HudTest, AStoppedLoaderStartsAgainFromEmpty) {
  hud->StartLoadingAction();
  Run(4);
  hud->StopLoadingAction();
  EXPECT_FALSE(hud->loadingInteraction);
  EXPECT_FALSE(Shown("actionLoader"));
  hud->StartLoadingAction();
  // If the first 4 s had been kept, the total of 8 s would already have finished the loader. A
  // fresh start stands at 4/6, about 0.67.
  Run(4);
  EXPECT_TRUE(hud->loadingInteraction) << "a fresh 6 s fill";
  EXPECT_NEAR(hud->loaderFill(), 4.0f / 6.0f, 0.02f);
}

TEST(HudRadar, DistancesHaveOneDecimalDigitAndMetres) {
  struct Case {
    float metres;
    // 4.25 is exact in binary, so it is a true tie and must go up to 4.3; rounding ties to even
    // would give 4.2. 7.96 checks the carry and that the zero after the point is kept.
    const char* shown;
  } cases[] = {{12.34f, "12.3m"}, {0, "0.0m"}, {7.96f, "8.0m"}, {4.25f, "4.3m"}, {105.5f, "105.5m"}};
  for (const Case& c : cases) EXPECT_EQ(GameUIManager::FormatRadarDistance(c.metres), c.shown);
}

TEST_F(HudTest, TheRadarAndTheAlertComeAndGo) {
  hud->OnEnableRadar("Rope");
  EXPECT_TRUE(Shown("radarUI"));
  EXPECT_EQ(hud->radarName->text, "Rope");
  // The HUD takes plain metres and does the formatting itself.
  hud->OnUpdateRadar(12.34f);
  EXPECT_EQ(hud->radarDistanceText->text, "12.3m");
  hud->OnDisableRadar();
  EXPECT_FALSE(Shown("radarUI"));
  hud->OnUpdateHintsAlert(true);
  EXPECT_TRUE(Shown("alertIcon"));
  hud->OnUpdateHintsAlert(false);
  EXPECT_FALSE(Shown("alertIcon"));
}

TEST_F(HudTest, TransparencyAndJoystickSizeComeFromTheSettings) {
  engine::GameObject* o = engine->CreateObject("GameManager");
  o->SetActive(false);  // its start-up would load the start-up scene
  GameManager* gm = o->AddComponent<GameManager>();
  // Set by hand because the inactive object has not run its start-up.
  GameManager::instance = gm;
  gm->interfaceTransparency = 0.4f;
  gm->joystick_size = 1.5f;
  // Read before the update, since the expected size is the template's own size times 1.5.
  engine::Vec2 authored = engine::ui::RectTransform::Of(hud->joystick.get())->sizeDelta();
  hud->OnUpdateInterface();
  hud->UpdateJoystickSize();
  // Alpha is one minus the transparency: 1 - 0.4 = 0.6. The hints button has a CanvasGroup of its
  // own, so it is checked separately.
  EXPECT_FLOAT_EQ(hud->interfaceGroup->alpha, 0.6f);
  EXPECT_FLOAT_EQ(hud->hintsButton->GetComponent<engine::ui::CanvasGroup>()->alpha, 0.6f);
  engine::Vec2 size = engine::ui::RectTransform::Of(hud->joystick.get())->sizeDelta();
  EXPECT_FLOAT_EQ(size.x, authored.x * 1.5f);
  EXPECT_FLOAT_EQ(size.y, authored.y * 1.5f);
  // Cleared so that the static pointer does not outlive the engine, which owns the manager. The
  // checks above are EXPECTs, so this line is reached even when one fails.
  GameManager::instance = nullptr;
}

TEST_F(HudTest, ASecondHudLeavesTheFirstInCharge) {
  GameUIManager* first = hud;
  engine::GameObject* second = engine::Instantiate(kGameUITemplate);
  ASSERT_NE(second, nullptr);
  // The second object is still created; it just must not take over the static instance.
  EXPECT_EQ(GameUIManager::instance, first);
}

}  // namespace
}  // namespace velorin::test

namespace velorin::test {
namespace {

// Spawns no HUD, so the inherited hud pointer stays null until a test sets it.
class ConfigurationHudTest : public HudFixture {};

TEST_F(ConfigurationHudTest, TheConfigurationSceneMakesTheHudBeforeTheGameManagerReadsTheTransparency) {
  // Stored before the scene loads, because the game manager reads it while starting. The alpha of
  // 0.6 arrives only if the HUD already exists at that moment.
  engine->settings().SetFloat(GameManager::transparencyKey, 0.4f);
  RegisterGameScenes(*engine);
  engine->CreateObject("Transitions")->AddComponent<TransitionManager>();
  engine->scenes().LoadScene(kConfigurationScene);
  // Two frames cover the configuration scene and its move on to the menu.
  Frames(2);
  ASSERT_EQ(engine->scenes().GetActiveScene().buildIndex, kMenuScene) << "the configuration scene goes on";
  GameUIManager* made = GameUIManager::instance;
  ASSERT_NE(made, nullptr) << "the HUD outlives the configuration scene";
  EXPECT_EQ(made->gameObject()->sceneHandle(), engine->scenes().persistentHandle());
  EXPECT_FLOAT_EQ(made->interfaceGroup->alpha, 0.6f) << "the game manager's first reading reached the HUD";
}

}  // namespace
}  // namespace velorin::test

namespace velorin::test {
namespace {

TEST_F(ConfigurationHudTest, TheHudWaitsHiddenInTheMenu) {
  RegisterGameScenes(*engine);
  engine->CreateObject("Transitions")->AddComponent<TransitionManager>();
  engine->scenes().LoadScene(kConfigurationScene);
  Frames(2);
  ASSERT_EQ(engine->scenes().GetActiveScene().buildIndex, kMenuScene);
  ASSERT_NE(GameUIManager::instance, nullptr);
  // Shown goes through this pointer, so it must be set before the loop.
  hud = GameUIManager::instance;
  // Taking the names from the HUD itself rather than from kElements means that an element added to
  // that list is covered too.
  for (const std::string& element : GameUIManager::ElementNames())
    EXPECT_FALSE(Shown(element)) << element << " would cover the menu";
}

}  // namespace
}  // namespace velorin::test
