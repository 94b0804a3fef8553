// Game controllers as SDL reports them: buttons and sticks through the same
// translation the window uses, plugged in and pulled out during play.

#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/input/SdlInput.h"

namespace engine::testing {
namespace {

class GamepadsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetConsole(false);
    engine = std::make_unique<Engine>();
    input = engine->AddSystem(std::make_unique<Input>(*engine));
    // SDL opens a real pad on its added event; tests have none, so the pad is announced directly.
    input->InjectGamepadAdded(kPad, "Test Pad");
  }
  void TearDown() override {
    engine.reset();
    Log::SetConsole(true);
  }
  void Frame() { engine->Step(1.0f / 60.0f); }
  void Feed(const SDL_Event& e) { FeedSdlEvent(e, *input, SdlInputView{}); }
  void Button(SDL_GameControllerButton b, bool down, int pad = kPad) {
    SDL_Event e{};
    e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
    e.cbutton.which = pad;
    e.cbutton.button = Uint8(b);
    Feed(e);
  }
  void Axis(SDL_GameControllerAxis a, int value, int pad = kPad) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.which = pad;
    e.caxis.axis = Uint8(a);
    e.caxis.value = Sint16(value);
    Feed(e);
  }
  void Removed(int pad = kPad) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERDEVICEREMOVED;
    e.cdevice.which = pad;
    Feed(e);
  }

  static constexpr int kPad = 7;
  std::unique_ptr<Engine> engine;
  Input* input = nullptr;
};

TEST_F(GamepadsTest, AButtonIsPressedOnceHeldAndReleasedOnce) {
  Button(SDL_CONTROLLER_BUTTON_A, true);
  Frame();
  const Gamepads& pads = input->gamepads();
  EXPECT_TRUE(pads.GetButtonDown(GamepadButton::A));
  EXPECT_TRUE(pads.GetButton(GamepadButton::A));
  Frame();
  EXPECT_FALSE(pads.GetButtonDown(GamepadButton::A));
  EXPECT_TRUE(pads.GetButton(GamepadButton::A));
  Button(SDL_CONTROLLER_BUTTON_A, false);
  Frame();
  EXPECT_TRUE(pads.GetButtonUp(GamepadButton::A));
  EXPECT_FALSE(pads.GetButton(GamepadButton::A));
}

TEST_F(GamepadsTest, SticksPointUpForwardAndStartFromZeroAtTheDeadZone) {
  struct Case {
    int x, y;
    Vec2 expected;
  } cases[] = {
      {0, -32768, {0, 1}},       // SDL's up is negative
      {32767, 0, {1, 0}},        // right
      {0, 16383, {0, -0.375f}},  // half back: (0.5 - 0.2) / 0.8
      {3000, -3000, {0, 0}},     // inside the dead zone of a worn stick
  };
  for (const Case& c : cases) {
    Axis(SDL_CONTROLLER_AXIS_LEFTX, c.x);
    Axis(SDL_CONTROLLER_AXIS_LEFTY, c.y);
    Frame();
    Vec2 v = input->gamepads().GetStick(GamepadStick::Left);
    EXPECT_NEAR(v.x, c.expected.x, 0.01f) << c.x << "," << c.y;
    EXPECT_NEAR(v.y, c.expected.y, 0.01f) << c.x << "," << c.y;
  }
  Axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
  Axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 2000);
  Frame();
  EXPECT_NEAR(input->gamepads().GetTrigger(true), 1.0f, 1e-4f);
  EXPECT_EQ(input->gamepads().GetTrigger(false), 0.0f);
}

TEST_F(GamepadsTest, APadPulledOutMidPressLeavesNothingHeld) {
  Button(SDL_CONTROLLER_BUTTON_X, true);
  Axis(SDL_CONTROLLER_AXIS_RIGHTX, 32767);
  Frame();
  ASSERT_EQ(input->lastDevice(), InputDevice::Gamepad);
  Removed();
  Frame();
  const Gamepads& pads = input->gamepads();
  EXPECT_FALSE(pads.connected());
  EXPECT_EQ(pads.removedThisFrame(), 1);
  EXPECT_TRUE(pads.GetButtonUp(GamepadButton::X));
  EXPECT_FALSE(pads.GetButton(GamepadButton::X));
  EXPECT_EQ(pads.GetStick(GamepadStick::Right), Vec2(0));
  // Without a pad the HUD goes back to the keyboard's and mouse's pictures.
  EXPECT_EQ(input->lastDevice(), InputDevice::Mouse);
  // Events of the pad that went are ignored; plugging it in again works.
  Button(SDL_CONTROLLER_BUTTON_X, true);
  Frame();
  EXPECT_FALSE(pads.GetButton(GamepadButton::X));
  input->InjectGamepadAdded(kPad, "Test Pad");
  Button(SDL_CONTROLLER_BUTTON_X, true);
  Frame();
  EXPECT_EQ(pads.addedThisFrame(), 1);
  EXPECT_TRUE(pads.GetButtonDown(GamepadButton::X));
}

TEST_F(GamepadsTest, TwoPadsReadAsOne) {
  input->InjectGamepadAdded(8, "Second Pad");
  Button(SDL_CONTROLLER_BUTTON_B, true, kPad);
  Frame();
  Button(SDL_CONTROLLER_BUTTON_B, true, 8);
  Button(SDL_CONTROLLER_BUTTON_B, false, kPad);
  Axis(SDL_CONTROLLER_AXIS_LEFTX, 8000, kPad);
  Axis(SDL_CONTROLLER_AXIS_LEFTX, -32767, 8);
  Frame();
  const Gamepads& pads = input->gamepads();
  EXPECT_EQ(pads.count(), 2);
  // Held by the second pad all along: no release, no second press.
  EXPECT_TRUE(pads.GetButton(GamepadButton::B));
  EXPECT_FALSE(pads.GetButtonUp(GamepadButton::B));
  EXPECT_FALSE(pads.GetButtonDown(GamepadButton::B));
  EXPECT_NEAR(pads.GetStick(GamepadStick::Left).x, -1.0f, 1e-4f);
}

TEST_F(GamepadsTest, TheLastDeviceFollowsWhatThePlayerTouched) {
  EXPECT_EQ(input->lastDevice(), InputDevice::None);
  Axis(SDL_CONTROLLER_AXIS_LEFTY, 2000);  // a resting stick's drift is no use
  Frame();
  EXPECT_EQ(input->lastDevice(), InputDevice::None);
  Axis(SDL_CONTROLLER_AXIS_LEFTY, -30000);
  Frame();
  EXPECT_EQ(input->lastDevice(), InputDevice::Gamepad);
  input->InjectMouseMotion({5, 5}, {3, 0});
  Frame();
  EXPECT_EQ(input->lastDevice(), InputDevice::Mouse);
  input->InjectTouch(1, TouchPhase::Began, {5, 5});
  Frame();
  EXPECT_EQ(input->lastDevice(), InputDevice::Touch);
  input->InjectKey("e", true);
  Frame();
  EXPECT_EQ(input->lastDevice(), InputDevice::Keyboard);
}

TEST_F(GamepadsTest, LosingFocusLetsGoOfThePadToo) {
  Button(SDL_CONTROLLER_BUTTON_START, true);
  Frame();
  input->ReleaseAll();
  Frame();
  EXPECT_FALSE(input->gamepads().GetButton(GamepadButton::Start));
  EXPECT_TRUE(input->gamepads().GetButtonUp(GamepadButton::Start));
}

}  // namespace
}  // namespace engine::testing
