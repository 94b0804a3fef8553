// The router and the buttons of the shipped menu: sounds, lower-cased keys,
// the object a button carries, the rate button.

#include "game/ui/UIEventsManager.h"

#include <gtest/gtest.h>

#include "MenuFixture.h"
#include "engine/core/Application.h"
#include "engine/ui/Button.h"
#include "game/ui/RateButtonBehaviour.h"
#include "game/ui/UIButtonBehaviour.h"

namespace velorin::test {
namespace {

// Adds one thing to the menu fixture: it takes down the URL opener that a test may have installed.
class UIEventsManagerTest : public MenuFixture {
 protected:
  // The opener is global to Application and the rate test's one captures a local list by
  // reference, so leaving it installed would keep a reference to a list that is gone.
  void TearDown() override {
    engine::Application::SetUrlOpener(nullptr);
    MenuFixture::TearDown();
  }
};

// Remembers the object the map-selection key hands to the scene's controller.
class MapController : public GamePlayController {
 public:
  engine::GameObject* selected = nullptr;
  void OnSelectMap(engine::GameObject* item) override { selected = item; }
};

// The rows run in order on one menu and each begins with the window as the row before left it. The
// unknown key therefore expects an open window, because the third row opened it and nothing has
// closed it since.
TEST_F(UIEventsManagerTest, PlaysTheButtonsSoundThenDispatchesTheKeyWhateverItsCase) {
  struct Case {
    const char* key;
    const char* sound;
    bool windowOpenAfter;
  };
  const Case cases[] = {
      {"PlaySettings_ClickOpen", UIEventsManager::kDefaultClickSound, true},
      {"playsettings_clickclose", "", false},  // an empty sound presses silently
      {"PLAYSETTINGS_CLICKOPEN", "click_switch", true},
      {"playsettings_no_such_key", UIEventsManager::kDefaultClickSound, true},  // unknown: nothing happens
      {"playsettings_no_such_key", UIEventsManager::kDefaultClickSound, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    // Emptied per row so the comparison sees the sound of this press only; the warnings are left
    // to add up for the check after the loop.
    sounds.clear();
    Press(c.key, c.sound);
    EXPECT_EQ(window().window->activeSelf(), c.windowOpenAfter);
    EXPECT_EQ(sounds, std::string(c.sound).empty() ? std::vector<std::string>{} : std::vector<std::string>{c.sound});
  }
  // A dead button shows in the log, once however often it is pressed.
  ASSERT_EQ(Warnings().size(), 1u);
  EXPECT_NE(Warnings().front().find("playsettings_no_such_key"), std::string::npos) << Warnings().front();
}

// Remembers that the leave-kart key reached the scene's controller.
class KartController : public GamePlayController {
 public:
  int leaves = 0;
  void OnLeaveKart() override { ++leaves; }
};

// The same key is pressed under two controllers in turn: one that overrides OnLeaveKart and the
// plain one, which only logs.
TEST_F(UIEventsManagerTest, TheLeaveKartButtonReachesTheSceneControllerAndElsewhereIsLogged) {
  auto* kart = engine->CreateObject("KartController")->AddComponent<KartController>();
  Press("leavecar_clickbutton", "");
  EXPECT_EQ(kart->leaves, 1);
  engine::GameObject::Destroy(kart->gameObject());
  // Destruction takes effect during the step, so the kart controller is gone before its successor
  // is created.
  engine->Step(1.0f / 60);
  engine->CreateObject("GameplayController")->AddComponent<GamePlayController>();
  Press("leavecar_clickbutton", "");
  EXPECT_TRUE(Logged(engine::LogLevel::Info, "OnLeaveKart: no kart")) << "a location without the kart says so";
  // The message after << is evaluated only when the expectation fails, that is when there is a
  // warning, so front() is not called on an empty list.
  EXPECT_TRUE(Warnings().empty()) << Warnings().front();
}

// Builds a button by hand with a mixed-case key and an object to carry, then presses the Button
// component itself, so the whole way from press to controller is covered.
TEST_F(UIEventsManagerTest, AButtonHandsItsKeyAndObjectToTheSceneController) {
  engine::GameObject* o = engine->CreateObject("MapController");
  auto* gc = o->AddComponent<MapController>();
  engine::GameObject* entry = engine->CreateObject("MapEntryPark");
  engine::GameObject* b = engine->CreateObject("MapButton");
  b->AddComponent<engine::ui::Button>();
  auto* behaviour = b->AddComponent<UIButtonBehaviour>();
  behaviour->eventName = "MapSelection_ClickItem";
  behaviour->itemRef = entry;
  // One frame starts the new components: the controller takes the instance slot and the behaviour
  // attaches itself to its Button.
  engine->Step(kFrame);
  ASSERT_EQ(GamePlayController::instance, gc);
  b->GetComponent<engine::ui::Button>()->Press();
  EXPECT_EQ(gc->selected, entry) << "through the controller's virtual operation";
  EXPECT_EQ(sounds, std::vector<std::string>{"click_button"}) << "the default sound";
}

// The behaviour is added without a Button beside it. The warning must name the key, so that the
// faulty object can be found, and the window the key would open stays shut.
TEST_F(UIEventsManagerTest, AButtonWithoutAButtonComponentWarnsAndStaysInert) {
  engine::GameObject* b = engine->CreateObject("NotAButton");
  b->AddComponent<UIButtonBehaviour>()->eventName = "playsettings_clickopen";
  engine->Step(kFrame);
  EXPECT_TRUE(Logged(engine::LogLevel::Warning, "El botón playsettings_clickopen no tiene Button"));
  EXPECT_FALSE(window().window->activeSelf());
}

// Checks the effects of one press together: the page opened, the rating stored, the button locked
// and its content exchanged.
TEST_F(UIEventsManagerTest, TheRateButtonOpensTheStorePageThenTurnsIntoItsThanks) {
  std::vector<std::string> opened;
  // Records the address instead of opening a browser, and returns true to report success.
  engine::Application::SetUrlOpener([&](const std::string& url) {
    opened.push_back(url);
    return true;
  });
  auto* rate = Named("RateButton")->GetComponent<RateButtonBehaviour>();
  ASSERT_NE(rate, nullptr);
  ASSERT_NE(rate->button(), nullptr);
  rate->button()->Press();
  EXPECT_EQ(opened, std::vector<std::string>{GameManager::gPlayURL});
  EXPECT_EQ(engine->settings().GetInt(RateButtonBehaviour::kRatedKey, 0), 1);
  EXPECT_FALSE(rate->button()->interactable);
  EXPECT_FALSE(rate->rateContent->activeSelf());
  EXPECT_TRUE(rate->rateDoneContent->activeSelf());
}

}  // namespace
}  // namespace velorin::test
