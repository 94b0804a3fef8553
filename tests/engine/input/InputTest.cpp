// Input as a player makes it: SDL events from the keyboard, the mouse and
// the touch screen go through the same translation the window uses, and
// the test reads what gameplay code reads.

#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/input/SdlInput.h"

namespace engine::testing {
namespace {

// Feeds SDL events into a real Engine with an Input system. Events take effect at the next
// Frame(), so each test feeds first, steps, then reads.
class InputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetConsole(false);
    // Keeps the text of warnings and anything more severe, so tests can count them. The lambda
    // holds this fixture's pointer, so the sink must be removed before the fixture dies.
    sink_ = Log::AddSink([this](LogLevel level, std::string_view, std::string_view msg) {
      if (level >= LogLevel::Warning) warnings.emplace_back(msg);
    });
    engine = std::make_unique<Engine>();
    // The engine owns the system; input only borrows it and dangles once the engine is reset.
    input = engine->AddSystem(std::make_unique<Input>(*engine));
  }
  void TearDown() override {
    // The engine goes first, while the sink still listens, so warnings from its shutdown still
    // have a live list to land in.
    engine.reset();
    Log::RemoveSink(sink_);
    Log::SetConsole(true);
  }
  // A fixed step of 1/60 s makes the smoothed axis values predictable: at 3 units a second, one
  // frame moves an axis by 0.05.
  void Frame() { engine->Step(1.0f / 60.0f); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  // Passes view on every call, so a test may change the scale or size between events.
  void Feed(const SDL_Event& e) { FeedSdlEvent(e, *input, view); }
  void Key(SDL_Scancode code, bool down, bool repeat = false) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.scancode = code;
    e.key.repeat = repeat ? 1 : 0;
    Feed(e);
  }
  // Position and motion are set separately, as SDL reports them; y grows downwards in both.
  void MouseMove(int x, int y, int dx, int dy) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x, e.motion.y = y, e.motion.xrel = dx, e.motion.yrel = dy;
    Feed(e);
  }
  void MouseButton(Uint8 button, bool down, int x, int y) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = button;
    e.button.x = x, e.button.y = y;
    Feed(e);
  }
  // A finger at a fraction of the window, as SDL reports it.
  void Finger(Uint32 type, SDL_FingerID id, float fx, float fy) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = fx, e.tfinger.y = fy;
    Feed(e);
  }

  std::unique_ptr<Engine> engine;
  Input* input = nullptr;
  // One drawable pixel per window unit, in a window of 1000 by 500. The unequal sides expose a
  // swapped width and height when finger fractions become pixels.
  SdlInputView view{1.0f, 1000, 500};
  std::vector<std::string> warnings;

 private:
  int sink_ = 0;
};

TEST(SdlKeyNames, ScancodesBecomeTheEngineKeyNames) {
  const struct {
    SDL_Scancode code;
    const char* name;
  } cases[] = {{SDL_SCANCODE_W, "w"},
               {SDL_SCANCODE_7, "7"},
               {SDL_SCANCODE_SPACE, "space"},
               {SDL_SCANCODE_RETURN, "return"},
               {SDL_SCANCODE_ESCAPE, "escape"},
               {SDL_SCANCODE_LSHIFT, "left shift"},
               {SDL_SCANCODE_RCTRL, "right ctrl"},
               {SDL_SCANCODE_LGUI, "left gui"},
               {SDL_SCANCODE_F3, "f3"},
               {SDL_SCANCODE_F12, "f12"},
               {SDL_SCANCODE_UP, "up"},
               {SDL_SCANCODE_PAGEUP, "page up"},
               {SDL_SCANCODE_CAPSLOCK, "caps lock"},
               {SDL_SCANCODE_PRINTSCREEN, "print screen"},
               {SDL_SCANCODE_KP_ENTER, "keypad enter"},
               {SDL_SCANCODE_KP_3, "keypad 3"},
               {SDL_SCANCODE_KP_PLUS, "keypad +"},
               {SDL_SCANCODE_GRAVE, "`"},
               {SDL_SCANCODE_BACKSLASH, "\\"}};
  for (const auto& c : cases) {
    // Starts from SDL's own name for the scancode, so the whole route from SDL's spelling to the
    // engine's is covered; the known-key check then proves lookups accept the result.
    std::string name = SdlKeyName(SDL_GetScancodeName(c.code));
    EXPECT_EQ(name, c.name);
    EXPECT_TRUE(Input::IsKnownKey(name)) << name;
  }
}

TEST_F(InputTest, AHeldKeyIsPressedOnceHeldThroughoutAndReleasedOnce) {
  Key(SDL_SCANCODE_SPACE, true);
  Frame();
  EXPECT_TRUE(input->GetKeyDown("space"));
  EXPECT_TRUE(input->GetKey("space"));
  EXPECT_TRUE(input->anyKeyDown());
  Key(SDL_SCANCODE_SPACE, true, /*repeat=*/true);  // the keyboard's auto-repeat
  Frame();
  // A repeat event must not count as a new press, or holding a key would fire again and again.
  EXPECT_FALSE(input->GetKeyDown("space"));
  EXPECT_TRUE(input->GetKey("space"));
  Key(SDL_SCANCODE_SPACE, false);
  Frame();
  EXPECT_TRUE(input->GetKeyUp("space"));
  EXPECT_FALSE(input->GetKey("space"));
  Frame();
  EXPECT_FALSE(input->GetKeyUp("space"));
  EXPECT_FALSE(input->anyKey());
}

TEST_F(InputTest, KeyNamesIgnoreCaseAndKnowTheUsualOtherNames) {
  Key(SDL_SCANCODE_RETURN, true);
  Key(SDL_SCANCODE_LSHIFT, true);
  Frame();
  EXPECT_TRUE(input->GetKey("enter"));
  EXPECT_TRUE(input->GetKey("Return"));
  EXPECT_TRUE(input->GetKey("Left Shift"));
  // The other names were resolved, not just tolerated: an unknown name would have left a warning.
  EXPECT_TRUE(warnings.empty());
}

TEST_F(InputTest, AnUnknownKeyNameWarnsOnceAndReadsAsUp) {
  EXPECT_FALSE(input->InjectKey("hyperdrive", true));
  Frame();
  EXPECT_FALSE(input->GetKey("hyperdrive"));
  EXPECT_FALSE(input->GetKeyDown("hyperdrive"));
  EXPECT_FALSE(input->GetKey("hyperdrive"));
  // Reading an unknown axis twice gives 0 both times but adds a single warning, as with the key
  // above.
  EXPECT_EQ(input->GetAxis("Sideways"), 0.0f);
  EXPECT_EQ(input->GetAxis("Sideways"), 0.0f);
  // One for the injection, one for reading the key, one for the axis.
  ASSERT_EQ(warnings.size(), 3u);
  // warnings[0] belongs to the injection, so the read of the key comes second and the axis third.
  EXPECT_NE(warnings[1].find("hyperdrive"), std::string::npos);
  EXPECT_NE(warnings[2].find("Sideways"), std::string::npos);
}

TEST_F(InputTest, KeyboardAxesRiseAndFallSmoothlyAndSnapWhenReversed) {
  Key(SDL_SCANCODE_W, true);
  Frame();
  EXPECT_FLOAT_EQ(input->GetAxisRaw("Vertical"), 1.0f);
  EXPECT_NEAR(input->GetAxis("Vertical"), 3.0f / 60.0f, 1e-5f);  // sensitivity 3 a second
  // 30 frames at 0.05 would make 1.5; the value stops at 1, which it reaches after about 20.
  Frames(29);
  EXPECT_FLOAT_EQ(input->GetAxis("Vertical"), 1.0f);

  Key(SDL_SCANCODE_W, false);
  // Falls by 10 x 0.05 = 0.5 from 1, while the raw value drops to 0 at once.
  Frames(10);
  EXPECT_NEAR(input->GetAxis("Vertical"), 0.5f, 1e-4f);  // gravity 3 a second
  EXPECT_FLOAT_EQ(input->GetAxisRaw("Vertical"), 0.0f);
  Frames(10);
  // An exact comparison: the fall has to end on 0 itself, without overshooting or leaving a
  // rounding remainder.
  EXPECT_EQ(input->GetAxis("Vertical"), 0.0f);

  // Right, then left: the value goes through 0 at once rather than drifting back.
  Key(SDL_SCANCODE_D, true);
  Frames(30);
  EXPECT_FLOAT_EQ(input->GetAxis("Horizontal"), 1.0f);
  Key(SDL_SCANCODE_D, false);
  Key(SDL_SCANCODE_LEFT, true);
  Frame();
  // Without the snap the value would be 1 - 0.05 = 0.95; it restarts from 0 and moves one frame's
  // 0.05 to the left.
  EXPECT_NEAR(input->GetAxis("Horizontal"), -3.0f / 60.0f, 1e-5f);
  // Both directions held cancel out.
  Key(SDL_SCANCODE_RIGHT, true);
  Frame();
  EXPECT_FLOAT_EQ(input->GetAxisRaw("Horizontal"), 0.0f);
}

TEST_F(InputTest, MouseAxesAreThisFramesMotionWithUpPositive) {
  MouseMove(110, 95, 10, -5);
  MouseMove(130, 95, 20, 0);
  Frame();
  // Both motions of the frame add up, 10 + 20 = 30. The y motion of -5 is upwards on the screen
  // and so reads as +5.
  EXPECT_FLOAT_EQ(input->GetAxis("Mouse X"), 30 * input->mouseSensitivity);
  EXPECT_FLOAT_EQ(input->GetAxis("Mouse Y"), 5 * input->mouseSensitivity);
  EXPECT_EQ(input->mousePosition(), Vec2(130, 95));
  Frame();
  // Motion lasts for one frame only, while the position stays until the next event.
  EXPECT_EQ(input->GetAxis("Mouse X"), 0.0f);
  EXPECT_EQ(input->mouseDelta(), Vec2(0));
  EXPECT_EQ(input->mousePosition(), Vec2(130, 95));
}

TEST_F(InputTest, HighDensityScreensReportDrawablePixels) {
  view.pixelScale = 2.0f;
  MouseMove(50, 40, 3, 4);
  Frame();
  // Position and motion are both doubled: (50, 40) becomes (100, 80) and (3, 4) becomes (6, 8).
  EXPECT_EQ(input->mousePosition(), Vec2(100, 80));
  EXPECT_EQ(input->mouseDelta(), Vec2(6, 8));
}

TEST_F(InputTest, WhileTheCursorIsLockedOnlyTheMotionCounts) {
  MouseMove(200, 100, 0, 0);
  Frame();
  input->SetCursorLocked(true);
  MouseMove(640, 360, 15, 0);
  Frame();
  // The event's own position (640, 360) is dropped and the one from before the lock is kept.
  EXPECT_EQ(input->mousePosition(), Vec2(200, 100));
  EXPECT_FLOAT_EQ(input->GetAxis("Mouse X"), 15 * input->mouseSensitivity);
}

TEST_F(InputTest, MouseButtonsGoDownAndUpWhereTheyWerePressed) {
  MouseButton(SDL_BUTTON_RIGHT, true, 300, 200);
  Frame();
  EXPECT_TRUE(input->GetMouseButtonDown(kMouseRight));
  EXPECT_TRUE(input->GetMouseButton(kMouseRight));
  EXPECT_FALSE(input->GetMouseButton(kMouseLeft));
  // No motion event was fed: the button event's own coordinates move the pointer, so a click is
  // read where it happened.
  EXPECT_EQ(input->mousePosition(), Vec2(300, 200));
  Frame();
  EXPECT_FALSE(input->GetMouseButtonDown(kMouseRight));
  MouseButton(SDL_BUTTON_RIGHT, false, 300, 200);
  Frame();
  EXPECT_TRUE(input->GetMouseButtonUp(kMouseRight));
  EXPECT_FALSE(input->GetMouseButton(kMouseRight));
  EXPECT_FALSE(input->GetMouseButton(7));  // no such button: up, no fault
}

TEST_F(InputTest, FingersGetSmallIdsPhasesAndPositionsInPixels) {
  Finger(SDL_FINGERDOWN, 9001, 0.25f, 0.5f);
  Finger(SDL_FINGERDOWN, 42, 0.75f, 0.5f);
  Frame();
  ASSERT_EQ(input->touchCount(), 2);
  // SDL's ids, 9001 and 42, are replaced by the lowest free numbers in order of arrival.
  EXPECT_EQ(input->GetTouch(0).fingerId, 0);
  EXPECT_EQ(input->GetTouch(1).fingerId, 1);
  // A quarter of 1000 and half of 500 both give 250.
  EXPECT_EQ(input->GetTouch(0).position, Vec2(250, 250));
  EXPECT_EQ(input->GetTouch(1).phase, TouchPhase::Began);

  Finger(SDL_FINGERMOTION, 42, 0.8f, 0.4f);
  Frame();
  // A finger without an event this frame still appears, as Stationary.
  EXPECT_EQ(input->GetTouch(0).phase, TouchPhase::Stationary);
  EXPECT_EQ(input->GetTouch(1).phase, TouchPhase::Moved);
  // x moves by 0.05 x 1000 = 50 and y by -0.1 x 500 = -50. Touches keep y downwards, unlike the
  // "Mouse Y" axis.
  EXPECT_EQ(input->GetTouch(1).deltaPosition, Vec2(50, -50));

  // The first finger lifts: it shows Ended for a frame, then is gone, and its
  // id goes to the next finger down.
  Finger(SDL_FINGERUP, 9001, 0.25f, 0.5f);
  Frame();
  EXPECT_EQ(input->GetTouch(0).phase, TouchPhase::Ended);
  Finger(SDL_FINGERDOWN, 7, 0.1f, 0.1f);
  Frame();
  ASSERT_EQ(input->touchCount(), 2);
  // Index and fingerId now disagree: the finger that stayed moved to index 0 with its id 1, and
  // the new one follows it with the freed id 0. Gameplay code must follow a finger by its id, not
  // its index.
  EXPECT_EQ(input->GetTouch(0).fingerId, 1);
  EXPECT_EQ(input->GetTouch(1).fingerId, 0);
  EXPECT_EQ(input->GetTouch(1).phase, TouchPhase::Began);
}

TEST_F(InputTest, AQuickTapShowsItsBeginningForAFrameBeforeItsEnd) {
  Finger(SDL_FINGERDOWN, 5, 0.5f, 0.5f);
  Finger(SDL_FINGERUP, 5, 0.5f, 0.5f);
  Frame();
  ASSERT_EQ(input->touchCount(), 1);
  // Both events arrived before one step, so the end is held back a frame; otherwise code waiting
  // for Began would miss the tap.
  EXPECT_EQ(input->GetTouch(0).phase, TouchPhase::Began);
  Frame();
  ASSERT_EQ(input->touchCount(), 1);
  EXPECT_EQ(input->GetTouch(0).phase, TouchPhase::Ended);
  Frame();
  EXPECT_EQ(input->touchCount(), 0);
}

TEST_F(InputTest, InTouchModeTheLeftMouseButtonIsOneMoreFinger) {
  input->mouseActsAsTouch = true;
  // The real finger comes first and takes id 0, so the mouse's touch is index 1 with id 1 below.
  Finger(SDL_FINGERDOWN, 3, 0.1f, 0.1f);
  MouseMove(400, 300, 0, 0);
  MouseButton(SDL_BUTTON_LEFT, true, 400, 300);
  Frame();
  ASSERT_EQ(input->touchCount(), 2);
  const Touch& mouse = input->GetTouch(1);
  EXPECT_EQ(mouse.fingerId, 1);
  EXPECT_EQ(mouse.position, Vec2(400, 300));
  EXPECT_EQ(mouse.phase, TouchPhase::Began);
  MouseMove(420, 310, 20, 10);
  Frame();
  // Asks for the touch again after the step instead of reusing the earlier reference, as each step
  // changes the touch list.
  EXPECT_EQ(input->GetTouch(1).phase, TouchPhase::Moved);
  EXPECT_EQ(input->GetTouch(1).deltaPosition, Vec2(20, 10));
  MouseButton(SDL_BUTTON_LEFT, false, 420, 310);
  Frame();
  EXPECT_EQ(input->GetTouch(1).phase, TouchPhase::Ended);
  // The button still reads as a mouse button too; touch mode adds a finger and takes nothing away.
  EXPECT_TRUE(input->GetMouseButtonUp(kMouseLeft));
  // A right click is no finger.
  MouseButton(SDL_BUTTON_RIGHT, true, 420, 310);
  Frame();
  // Only the real finger is left, since the mouse's touch went after its frame of Ended.
  EXPECT_EQ(input->touchCount(), 1);
}

TEST_F(InputTest, LosingFocusLetsGoOfEverything) {
  Key(SDL_SCANCODE_W, true);
  MouseButton(SDL_BUTTON_LEFT, true, 10, 10);
  Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f);
  Frame();
  // Like events, the release shows at the next step: keys and buttons get a normal Up, whereas a
  // touch becomes Canceled, so that it can be told from a finger lifted on purpose.
  input->ReleaseAll();
  Frame();
  EXPECT_FALSE(input->GetKey("w"));
  EXPECT_TRUE(input->GetKeyUp("w"));
  EXPECT_TRUE(input->GetMouseButtonUp(kMouseLeft));
  ASSERT_EQ(input->touchCount(), 1);
  EXPECT_EQ(input->GetTouch(0).phase, TouchPhase::Canceled);
  // The finger's own lift arriving later changes nothing.
  Finger(SDL_FINGERUP, 1, 0.5f, 0.5f);
  Frame();
  EXPECT_EQ(input->touchCount(), 0);
}

TEST_F(InputTest, EventsInjectedByCodeReadTheSameAsDeviceEvents) {
  input->InjectKey("s", true);
  input->InjectMouseMove({50, 60});
  // Injected positions are already pixels and skip the scaling that finger events get, so (5, 6)
  // comes back unchanged.
  input->InjectTouch(77, TouchPhase::Began, {5, 6});
  Frame();
  EXPECT_FLOAT_EQ(input->GetAxisRaw("Vertical"), -1.0f);
  // The smoothed axis has only begun to move, so the test checks its sign alone.
  EXPECT_LT(input->GetAxis("Vertical"), 0.0f);
  EXPECT_EQ(input->mousePosition(), Vec2(50, 60));
  ASSERT_EQ(input->touchCount(), 1);
  EXPECT_EQ(input->GetTouch(0).position, Vec2(5, 6));
}

}  // namespace
}  // namespace engine::testing
