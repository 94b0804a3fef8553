// The desktop key map and the two ways of playing on a computer: keyboard
// and mouse (the cursor locked, the mouse turns the view), and after F1 the
// touch controls, where the mouse is a finger on the HUD.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "../ui/HudFixture.h"
#include "engine/input/Input.h"
#include "engine/render/OffscreenDisplay.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/SpriteLibrary.h"
#include "engine/ui/Text.h"
#include "game/core/DesktopControls.h"
#include "game/gameplay/GamePlayController.h"
#include "game/player/HiddingPlaceBehaviour.h"
#include "game/ui/Joystick.h"
#include "game/player/PlayerInteraction.h"
#include "game/player/SimpleSmoothMouseLook.h"
#include "game/ui/HudDeviceButtons.h"
#include "game/ui/UIEventsManager.h"
#include "game/world/InteractableItem.h"

namespace velorin::test {
namespace {

// The smallest thing that can be used. It counts its uses, so a press that acts twice shows up as
// well as one that does nothing.
class Lever : public InteractableItem {
 public:
  int pulls = 0;
  std::string localizedName() const override { return "Lever"; }
  void Interact() override { ++pulls; }
};

class DesktopInputTest : public HudFixture {
 protected:
  // Input goes in before the player and the HUD are spawned, and the look is read from its
  // singleton after them. The pointers kept here are borrowed from the engine. The last two frames
  // let the new components start before a test sends its first key.
  void SetUp() override {
    HudFixture::SetUp();
    input = engine->AddSystem(std::make_unique<engine::Input>(*engine));
    player = SpawnPlayer();
    ASSERT_NE(player, nullptr);
    ASSERT_FALSE(player->mobileInput) << "the desktop build starts with keyboard and mouse";
    SpawnHud();
    hud->Initialize();
    engine->CreateObject("UIEventsManager")->AddComponent<UIEventsManager>();  // the HUD's buttons go through it
    gameplay = engine->CreateObject("GameplayController")->AddComponent<GamePlayController>();
    gameplay->controller = player;
    gameplay->gameCamera = SimpleSmoothMouseLook::instance;
    look = SimpleSmoothMouseLook::instance;
    Frames(2);
  }
  // A whole key stroke over two frames: down in one, up in the next. The release gets its own
  // frame so that a second Press counts as a new stroke, as when q is pressed twice to crouch and
  // stand up again.
  void Press(const std::string& key) {
    input->InjectKey(key, true);
    Frames(1);
    input->InjectKey(key, false);
    Frames(1);
  }
  // As Press, for a mouse button, at the place the cursor already has. With the touch controls,
  // move the cursor onto the target first.
  void Click(int button) {
    input->InjectMouseButton(button, true);
    Frames(1);
    input->InjectMouseButton(button, false);
    Frames(1);
  }
  // Puts the lever a metre or so ahead along +z from the point the interaction starts at, so the
  // player must still face the way it was spawned. Callers run two frames afterwards, for the
  // interaction to notice the lever.
  Lever* LeverAhead() {
    engine::Vec3 eye = PlayerInteraction::instance->interactionOrigin()->position();
    engine::BoxCollider* box = Box("Lever", eye + engine::Vec3(0, 0, 1.05f), {0.5f, 0.5f, 0.1f}, "Interactable");
    return box->gameObject()->AddComponent<Lever>();
  }

  engine::Input* input = nullptr;
  PlayerController* player = nullptr;
  GamePlayController* gameplay = nullptr;
  SimpleSmoothMouseLook* look = nullptr;
};

TEST_F(DesktopInputTest, F1SwitchesBetweenMouseAndTouchControls) {
  EXPECT_TRUE(input->cursorLocked());
  EXPECT_FALSE(input->mouseActsAsTouch);
  Press("f1");
  EXPECT_TRUE(player->mobileInput);
  EXPECT_FALSE(input->cursorLocked());
  EXPECT_TRUE(input->mouseActsAsTouch) << "the mouse is a finger now";
  Press("f1");
  EXPECT_FALSE(player->mobileInput);
  EXPECT_TRUE(input->cursorLocked());
  EXPECT_FALSE(input->mouseActsAsTouch);
}

// The same 40 pixels are sent in both modes. The second half compares for exact equality, as no
// part of the movement may reach the view.
TEST_F(DesktopInputTest, TheMouseTurnsTheViewOnlyWithTheDesktopControls) {
  input->InjectMouseMotion({640, 360}, {40, 0});
  Frames(1);
  // 40 pixels x 0.1 (the mouse axis) x 25 x sensitivity 15 x 1/60 s.
  EXPECT_NEAR(look->desiredX, 25.0f, 0.01f);
  Press("f1");
  float before = look->desiredX;
  input->InjectMouseMotion({680, 360}, {40, 0});
  Frames(1);
  EXPECT_EQ(look->desiredX, before) << "moving the mouse without a button is no touch";
}

TEST_F(DesktopInputTest, CrawlAndHideKeysActOnlyWhileTheirButtonsAreShown) {
  hud->HideGameUI();
  Press("q");
  EXPECT_TRUE(player->standup) << "no crawl button on screen";
  hud->ShowGameUI();
  Press("q");
  EXPECT_FALSE(player->standup);
  Press("q");
  EXPECT_TRUE(player->standup);

  // A hiding place made by hand, with the two transforms for the view inside and the way out.
  // Setting it as the player's current place is not enough for the key to work: that takes the
  // hide button, which OnEnterHidingPlace brings up.
  engine::GameObject* wardrobe = engine->CreateObject("Wardrobe");
  auto* place = wardrobe->AddComponent<HiddingPlaceBehaviour>();
  place->camPosition = engine->CreateObject("View", wardrobe->transform())->transform();
  place->enemiePositionToDiscover = engine->CreateObject("Exit", wardrobe->transform())->transform();
  player->currentHiddingPlace = place;
  Press("e");
  EXPECT_FALSE(player->isHidden) << "no hide button on screen";
  hud->OnEnterHidingPlace();
  Press("e");
  EXPECT_TRUE(player->isHidden);
  Press("e");
  EXPECT_FALSE(player->isHidden);
}

TEST_F(DesktopInputTest, TheLeftButtonInteractsOnlyWithTheDesktopControls) {
  Lever* lever = LeverAhead();
  Frames(2);
  ASSERT_TRUE(PlayerInteraction::instance->hasInteraction);
  Click(engine::kMouseLeft);
  EXPECT_EQ(lever->pulls, 1);
  Press("f1");
  Click(engine::kMouseLeft);
  EXPECT_EQ(lever->pulls, 1) << "with the touch controls the button is a finger";
}

// Three gestures with one finger, one after another. Each moves the cursor first and presses a
// frame later, so that the touch begins on its target, and each ends with a release, so that the
// next starts as a new touch.
TEST_F(DesktopInputTest, InTouchModeTheMouseDragsTheJoystickAndTheViewAndPressesButtons) {
  Press("f1");
  // The knob, dragged up: the body walks forward.
  engine::Vec2 knob = CentreOf(Joystick::instance->gameObject());
  engine::Vec3 start = player->transform()->position();
  input->InjectMouseMove(knob);
  Frames(1);
  input->InjectMouseButton(engine::kMouseLeft, true);
  Frames(1);
  // Screen y grows downwards, so the drag goes up in steps of 30 to 150 pixels above the knob's
  // centre. The knob's own y grows upwards and must have passed 90.
  for (int i = 1; i <= 5; ++i) {
    input->InjectMouseMove(knob + engine::Vec2(0, -30.0f * float(i)));
    Frames(1);
  }
  EXPECT_GT(Joystick::instance->knobPosition().y, 90);
  // The button is still down and the cursor at rest, so the stick stays pushed for the whole
  // second.
  Run(1);
  EXPECT_GT(player->transform()->position().z - start.z, 1.5f) << "a second of walking forward";
  input->InjectMouseButton(engine::kMouseLeft, false);
  Frames(1);
  EXPECT_EQ(Joystick::instance->knobPosition(), engine::Vec2(0, 0));

  // A drag across the middle of the screen turns the view.
  float yaw = look->desiredX;
  input->InjectMouseMove({960, 540});
  Frames(1);
  input->InjectMouseButton(engine::kMouseLeft, true);
  Frames(1);
  // Five steps of 20 pixels, 100 in all, must turn the view by more than 10 degrees.
  for (int i = 1; i <= 5; ++i) {
    input->InjectMouseMove({960 + 20.0f * float(i), 540});
    Frames(1);
  }
  input->InjectMouseButton(engine::kMouseLeft, false);
  Frames(1);
  EXPECT_GT(look->desiredX, yaw + 10);

  // A click on the crawl button crouches.
  input->InjectMouseMove(CentreOf(hud->crawlButton.get()));
  Frames(1);
  Click(engine::kMouseLeft);
  EXPECT_FALSE(player->standup);
}

// Rebinding replaces a binding and does not add a second one. It is tried on an action that began
// on a mouse button and on one that began on a key, the old input first each time, so that a use
// by it would show.
TEST_F(DesktopInputTest, AReboundKeyDrivesItsActionAndTheOldOneNoLonger) {
  ASSERT_EQ(DesktopControls::Of(*engine).Rebind(DesktopAction::Interact, "f"), KeyBindings::Result::Done);
  Lever* lever = LeverAhead();
  Frames(2);
  Click(engine::kMouseLeft);
  EXPECT_EQ(lever->pulls, 0) << "the left button uses nothing now";
  Press("f");
  EXPECT_EQ(lever->pulls, 1);
  ASSERT_EQ(DesktopControls::Of(*engine).Rebind(DesktopAction::Crouch, "c"), KeyBindings::Result::Done);
  Press("q");
  EXPECT_TRUE(player->standup) << "q crouches no more";
  Press("c");
  EXPECT_FALSE(player->standup);
}

// The pad's sticks go through the body's and the look's own input, on the
// desktop path and with the touch controls alike.
class GamepadPlayTest : public DesktopInputTest {
 protected:
  // Ties the injected events together: axes, buttons and removal must name the pad that SetUp
  // added.
  static constexpr int kPad = 3;
  // The base goes first because it creates the input system. The frame after it lets the pad be
  // taken in before a test uses it.
  void SetUp() override {
    DesktopInputTest::SetUp();
    input->InjectGamepadAdded(kPad, "Test Pad");
    Frames(1);
  }
  // The position holds over the following frames until it is set again, so a test that wants the
  // stick at rest must send zeros.
  void Stick(engine::GamepadAxis x, engine::GamepadAxis y, engine::Vec2 v) {
    input->InjectGamepadAxis(kPad, x, v.x);
    input->InjectGamepadAxis(kPad, y, v.y);
  }
  void Button(engine::GamepadButton b) {
    input->InjectGamepadButton(kPad, b, true);
    Frames(1);
    input->InjectGamepadButton(kPad, b, false);
    Frames(1);
  }
  // How far the body goes in a second of steady input, after a second to get going.
  engine::Vec3 Walked(const std::function<void(bool)>& hold) {
    player->transform()->SetPosition({0, 0.65f, 0});  // back in the middle of the floor
    Run(0.5);
    hold(true);
    Run(1.0);
    engine::Vec3 from = player->transform()->position();
    Run(1.0);
    engine::Vec3 to = player->transform()->position();
    hold(false);
    Run(1.0);
    return to - from;
  }
};

TEST_F(GamepadPlayTest, TheLeftStickWalksAsTheKeysDo) {
  engine::Vec3 byKeys = Walked([&](bool on) { input->InjectKey("w", on); });
  engine::Vec3 byPad = Walked([&](bool on) {
    Stick(engine::GamepadAxis::LeftX, engine::GamepadAxis::LeftY, on ? engine::Vec2(0, 1) : engine::Vec2(0));
  });
  // Without this floor a body that moves for neither device would pass the comparison of two
  // zeros.
  ASSERT_GT(glm::length(byKeys), 3.0f);
  EXPECT_NEAR(glm::length(byPad), glm::length(byKeys), 0.05f);
  // The dot product over the two lengths is the cosine of the angle between the walks; above 0.99
  // they differ by about 8 degrees at most.
  EXPECT_GT(glm::dot(byPad, byKeys), 0.99f * glm::length(byPad) * glm::length(byKeys)) << "the same way";
  Press("f1");  // the touch controls: the pad still walks
  engine::Vec3 byPadOnTouch = Walked([&](bool on) {
    Stick(engine::GamepadAxis::LeftX, engine::GamepadAxis::LeftY, on ? engine::Vec2(0, 1) : engine::Vec2(0));
  });
  EXPECT_NEAR(glm::length(byPadOnTouch), glm::length(byKeys), 0.05f);
}

TEST_F(GamepadPlayTest, TheRightStickLooksAsTheMouseDoesWithTheSensitivity) {
  // Up looks up (negative pitch), right turns right, as the mouse does.
  Stick(engine::GamepadAxis::RightX, engine::GamepadAxis::RightY, {1, 0});
  float yaw = look->desiredX;
  Frames(1);
  // A full push: 12 x sensitivity 15 degrees a second.
  EXPECT_NEAR(look->desiredX - yaw, 12.0f * 15.0f / 60.0f, 0.01f);
  // Twice the sensitivity gives twice the turn: 12 x 15 / 60 is 3 degrees a frame, 12 x 30 / 60 is
  // 6.
  look->sensivityValue = 30;
  yaw = look->desiredX;
  Frames(1);
  EXPECT_NEAR(look->desiredX - yaw, 12.0f * 30.0f / 60.0f, 0.01f);
  Stick(engine::GamepadAxis::RightX, engine::GamepadAxis::RightY, {0, 1});
  float pitch = look->desiredY;
  Frames(1);
  EXPECT_LT(look->desiredY, pitch);
  input->InjectMouseMotion({640, 360}, {0, -40});  // the mouse moved up
  // The stick goes back to rest before the frame runs, so the change in pitch measured next comes
  // from the mouse alone.
  Stick(engine::GamepadAxis::RightX, engine::GamepadAxis::RightY, {0, 0});
  pitch = look->desiredY;
  Frames(1);
  EXPECT_LT(look->desiredY, pitch);
}

TEST_F(GamepadPlayTest, PadButtonsPressTheHudsButtonsOnlyWhileTheyAreShown) {
  hud->HideGameUI();
  Button(engine::GamepadButton::B);
  EXPECT_TRUE(player->standup) << "no crawl button on screen";
  hud->ShowGameUI();
  Button(engine::GamepadButton::B);
  EXPECT_FALSE(player->standup);
  Button(engine::GamepadButton::B);
  EXPECT_TRUE(player->standup);
  Lever* lever = LeverAhead();
  Frames(2);
  // IsShown gives an optional; a button without an answer counts as not shown.
  ASSERT_TRUE(hud->IsShown("interactButton").value_or(false));
  Button(engine::GamepadButton::A);
  EXPECT_EQ(lever->pulls, 1);
}

TEST_F(GamepadPlayTest, TheButtonsBadgesFollowTheDeviceUsedLast) {
  auto* badges = hud->GetComponent<HudDeviceButtons>();
  ASSERT_NE(badges, nullptr) << "the HUD template carries the device buttons";
  engine::Transform* prompt = hud->crawlButton->transform()->Find(HudDeviceButtons::kPromptName);
  ASSERT_NE(prompt, nullptr);
  auto* picture = prompt->gameObject()->GetComponent<engine::ui::Image>();
  auto* key = prompt->Find(HudDeviceButtons::kPromptLabelName)->gameObject()->GetComponent<engine::ui::Text>();
  // Any key will do to make the keyboard the device used last; the player is at no hiding place,
  // so e changes nothing else.
  Press("e");
  EXPECT_EQ(badges->shown(), HudDeviceButtons::Shown::Keys);
  EXPECT_TRUE(prompt->gameObject()->activeInHierarchy());
  EXPECT_EQ(key->text, "Q");
  ASSERT_EQ(DesktopControls::Of(*engine).Rebind(DesktopAction::Crouch, "c"), KeyBindings::Result::Done);
  Frames(1);
  EXPECT_EQ(key->text, "C") << "a rebound key shows at once";
  // Frames with no change in between, so the label must notice the restored defaults by themselves
  // and not ride on the update for the rebinding.
  Frames(2);
  DesktopControls::Of(*engine).RestoreDefaults();
  Frames(1);
  EXPECT_EQ(key->text, "Q") << "so do the defaults restored, frames after the last change";
  Stick(engine::GamepadAxis::LeftX, engine::GamepadAxis::LeftY, {0, 0.9f});
  Frames(1);
  EXPECT_EQ(badges->shown(), HudDeviceButtons::Shown::Pad);
  EXPECT_FALSE(key->gameObject()->activeSelf());
  ASSERT_TRUE(picture->sprite);
  // The picture must be the one for the pad's b button, the button that crouches in the test
  // above.
  EXPECT_EQ(picture->sprite, engine::ui::SpriteLibrary::Get(*engine).Load(HudDeviceButtons::PadSprite("b")));
  // The stick was left pushed, so the badges must go back to the keys although the pad never came
  // to rest.
  input->InjectGamepadRemoved(kPad);
  Frames(1);
  EXPECT_EQ(badges->shown(), HudDeviceButtons::Shown::Keys) << "the pad pulled out";
  Press("f1");
  EXPECT_EQ(badges->shown(), HudDeviceButtons::Shown::None) << "the touch controls have no keys to show";
  EXPECT_FALSE(prompt->gameObject()->activeSelf());
}

// P writes the screen into the data folder, named by the date and time.
class ScreenshotKeyTest : public DesktopInputTest {
 protected:
  // The folder is emptied before anything runs, since a picture left by an earlier run would upset
  // the count of exactly one. It is in place before the base builds the engine.
  void SetUp() override {
    dataDir = ::testing::TempDir() + "velorin_screenshot_key";
    std::filesystem::remove_all(dataDir);
    std::filesystem::create_directories(dataDir);
    DesktopInputTest::SetUp();
  }
  // Looks at the top level of the folder alone and in no set order, which is enough for tests that
  // expect none or one.
  std::vector<std::filesystem::path> Pictures() const {
    std::vector<std::filesystem::path> out;
    for (const auto& e : std::filesystem::directory_iterator(dataDir))
      if (e.path().extension() == ".png") out.push_back(e.path());
    return out;
  }
};

TEST_F(ScreenshotKeyTest, PWritesAPictureIntoTheDataFolderOnlyWhenSomethingIsDrawn) {
  Press("p");
  EXPECT_TRUE(Pictures().empty());
  ASSERT_FALSE(warnings.empty()) << "a run that draws nothing says so";

  // A renderer with an offscreen display is added to the running engine, so the same key now has a
  // picture to write. The fixture's first press, made without one, must have left the folder
  // empty.
  auto* render = engine->AddSystem(std::make_unique<engine::RenderSystem>(*engine));
  std::string error;
  auto display = engine::OffscreenDisplay::Create(320, 180, &error);
  ASSERT_TRUE(display) << error;
  ASSERT_TRUE(render->AttachDisplay(std::move(display)));
  Press("p");
  Frames(2);
  std::vector<std::filesystem::path> pictures = Pictures();
  ASSERT_EQ(pictures.size(), 1u);
  // rfind with position 0 can match at the very start alone, so this is a test for the prefix; the
  // rest of the name depends on the clock.
  EXPECT_EQ(pictures[0].filename().string().rfind("velorin_", 0), 0u) << pictures[0];
}

}  // namespace
}  // namespace velorin::test
