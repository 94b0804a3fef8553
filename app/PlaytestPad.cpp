// Playtest commands for a game controller: the script plugs in a pad of its
// own and presses its buttons, leans its sticks and pulls its triggers
// through the same input path SDL's controller events take.

#include <cmath>
#include <cstdlib>
#include <memory>

#include "app/PlaytestActions.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UISystem.h"
#include "game/core/DesktopControls.h"

namespace velorin::app {
namespace {

// The script's pad, an id no SDL pad of this run takes as its first.
constexpr int kScriptPad = 9000;

// Fills `why` when there is no input, so callers can simply return null.
engine::Input* InputOf(engine::Engine& engine, std::string& why) {
  engine::Input* input = engine::Input::Of(engine);
  if (!input) why = "the game has no input";
  return input;
}

// Button() unwraps the looked-up name without testing it, so the commands that use it must carry
// this check.
std::string CheckButton(const std::vector<std::string>& a) {
  return engine::GamepadButtonNamed(a[0]) ? std::string()
                                          : "'" + a[0] + "' is no pad button (a, b, x, y, start, back, dpadup, ...)";
}

std::string CheckSide(const std::string& side) {
  return side == "left" || side == "right" ? std::string() : "'" + side + "' is neither left nor right";
}

// Arguments are side, X, Y and seconds. X and Y are tested one by one, so a corner push such as
// (1, 1) passes although it is longer than 1.
std::string CheckStick(const std::vector<std::string>& a) {
  if (std::string bad = CheckSide(a[0]); !bad.empty()) return bad;
  for (std::size_t i = 1; i < 3; ++i)
    if (double v = std::atof(a[i].c_str()); v < -1 || v > 1) return "'" + a[i] + "' is outside -1..1";
  return std::atof(a[3].c_str()) < 0 ? "the seconds must not be negative" : std::string();
}

std::string CheckTrigger(const std::vector<std::string>& a) {
  if (std::string bad = CheckSide(a[0]); !bad.empty()) return bad;
  double v = std::atof(a[1].c_str());
  return v < 0 || v > 1 ? "'" + a[1] + "' is outside 0..1" : std::string();
}

// `padstick SIDE X Y SECONDS`: leans the stick that long, then lets it spring back.
class StickAction : public PlaytestRunningAction {
 public:
  StickAction(engine::Input& input, bool left, double seconds) : input_(input), left_(left), seconds_(seconds) {}
  // Centres the stick even when the action is dropped before its time is up; after a normal end it
  // just writes the same zeros again.
  ~StickAction() override { Centre(); }
  Progress Step(double realSeconds, std::string&) override {
    // The small allowance lets summed frame times that land a hair short of the goal, such as
    // 0.9999999 for 1 second, end in this frame and not the next.
    if (realSeconds + 1e-6 < seconds_) return Progress::Running;
    Centre();
    return Progress::Done;
  }

 private:
  // Clears both axes of the chosen stick and leaves the other stick as it is, so two sticks can be
  // scripted independently.
  void Centre() {
    input_.InjectGamepadAxis(kScriptPad, left_ ? engine::GamepadAxis::LeftX : engine::GamepadAxis::RightX, 0);
    input_.InjectGamepadAxis(kScriptPad, left_ ? engine::GamepadAxis::LeftY : engine::GamepadAxis::RightY, 0);
  }
  // Held by reference and used in the destructor, so the input must outlive this action.
  engine::Input& input_;
  bool left_;
  double seconds_;
};

// The next line runs once the game has read the press: the frame the
// command ran in has begun already, so the press is read in the one after.
class OneFrame : public PlaytestRunningAction {
 public:
  // The first call answers Running and the second Done.
  Progress Step(double, std::string&) override { return ++steps_ < 2 ? Progress::Running : Progress::Done; }

 private:
  int steps_ = 0;
};

// Serves three commands: `pad` sends press and release, `padhold` just the press, `padrelease`
// just the release. The button name must have passed CheckButton.
std::unique_ptr<PlaytestRunningAction> Button(engine::Engine& engine, const std::string& name, bool down, bool up,
                                              std::string& why) {
  if (engine::Input* input = InputOf(engine, why)) {
    auto b = *engine::GamepadButtonNamed(name);
    // The press goes in before the release; the other way round, `pad` would leave the button
    // held.
    if (down) input->InjectGamepadButton(kScriptPad, b, true);
    if (up) input->InjectGamepadButton(kScriptPad, b, false);
    return std::make_unique<OneFrame>();
  }
  return nullptr;
}

// These words are what `expect device` compares with, so they must match its usage text.
std::string DeviceName(engine::InputDevice d) {
  switch (d) {
    case engine::InputDevice::None: return "none";
    case engine::InputDevice::Keyboard: return "keyboard";
    case engine::InputDevice::Mouse: return "mouse";
    case engine::InputDevice::Touch: return "touch";
    case engine::InputDevice::Gamepad: return "gamepad";
  }
  // Reached by a value outside the listed devices; the switch has no default case.
  return "?";
}

}  // namespace

// Takes the stick position the game should end up reading and works out the raw one that gives it.
// Shared by the commands that aim and walk with the pad, which ask for zero to let go.
void SetScriptPadStick(engine::Engine& engine, bool left, float x, float y) {
  engine::Input* input = engine::Input::Of(engine);
  if (!input) return;
  // The inverse of the dead zone's rescaling, so the game reads (x, y) itself.
  float length = std::sqrt(x * x + y * y);
  // Shortens a push that is too long but keeps its direction: (3, 4) becomes (0.6, 0.8).
  if (length > 1) x /= length, y /= length, length = 1;
  // A centred stick is skipped: it has no direction to scale, and dividing by its length would
  // fail.
  if (length > 0) {
    // With a dead zone of 0.2, a wanted length of 0.5 becomes 0.2 + 0.8 * 0.5 = 0.6. Taking the
    // dead zone off again gives (0.6 - 0.2) / 0.8 = 0.5. A full push stays 1.
    float dead = input->gamepads().stickDeadZone;
    float raw = dead + (1 - dead) * length;
    x *= raw / length, y *= raw / length;
  }
  input->InjectGamepadAxis(kScriptPad, left ? engine::GamepadAxis::LeftX : engine::GamepadAxis::RightX, x);
  input->InjectGamepadAxis(kScriptPad, left ? engine::GamepadAxis::LeftY : engine::GamepadAxis::RightY, y);
}

// Commands that take effect at once return null and leave `why` empty; null with a reason in `why`
// is a failure. The button and stick commands return an action, because the game needs frames to
// see them.
std::vector<PlaytestActionDef> PadPlaytestActions() {
  return {
      {"padconnect",
       {},
       "padconnect (plugs in the script's pad)",
       nullptr,
       [](engine::Engine& engine, const std::vector<std::string>&,
          std::string& why) -> std::unique_ptr<PlaytestRunningAction> {
         // The name is what this pad reports; the id is what ties later button and axis events to
         // it.
         if (engine::Input* input = InputOf(engine, why)) input->InjectGamepadAdded(kScriptPad, "Playtest Pad");
         return nullptr;
       }},
      {"paddisconnect",
       {},
       "paddisconnect (pulls the script's pad out)",
       nullptr,
       [](engine::Engine& engine, const std::vector<std::string>&,
          std::string& why) -> std::unique_ptr<PlaytestRunningAction> {
         if (engine::Input* input = InputOf(engine, why)) input->InjectGamepadRemoved(kScriptPad);
         return nullptr;
       }},
      {"pad",
       {PlaytestArg::Word},
       "pad BUTTON (pressed and released: a, b, x, y, start, back, dpad up, ...)",
       CheckButton,
       [](engine::Engine& e, const std::vector<std::string>& a, std::string& why) {
         return Button(e, a[0], true, true, why);
       }},
      {"padhold",
       {PlaytestArg::Word},
       "padhold BUTTON (held until padrelease)",
       CheckButton,
       [](engine::Engine& e, const std::vector<std::string>& a, std::string& why) {
         // Nothing lifts the button when the action ends, so it stays down for the commands that
         // follow.
         return Button(e, a[0], true, false, why);
       }},
      {"padrelease",
       {PlaytestArg::Word},
       "padrelease BUTTON",
       CheckButton,
       [](engine::Engine& e, const std::vector<std::string>& a, std::string& why) {
         return Button(e, a[0], false, true, why);
       }},
      {"padstick",
       {PlaytestArg::Word, PlaytestArg::Number, PlaytestArg::Number, PlaytestArg::Number},
       "padstick left|right X Y SECONDS (X right, Y up or forward, each -1..1)",
       CheckStick,
       [](engine::Engine& engine, const std::vector<std::string>& a,
          std::string& why) -> std::unique_ptr<PlaytestRunningAction> {
         engine::Input* input = InputOf(engine, why);
         if (!input) return nullptr;
         const bool left = a[0] == "left";
         // These values go in raw, unlike those of SetScriptPadStick, so the dead zone still
         // shortens them: a small enough push reads as none.
         input->InjectGamepadAxis(kScriptPad, left ? engine::GamepadAxis::LeftX : engine::GamepadAxis::RightX,
                                  float(std::atof(a[1].c_str())));
         input->InjectGamepadAxis(kScriptPad, left ? engine::GamepadAxis::LeftY : engine::GamepadAxis::RightY,
                                  float(std::atof(a[2].c_str())));
         // The stick is already leaning when the action starts; the action just times it and lets
         // go.
         return std::make_unique<StickAction>(*input, left, std::atof(a[3].c_str()));
       }},
      {"padtrigger",
       {PlaytestArg::Word, PlaytestArg::Number},
       "padtrigger left|right VALUE (0..1, held)",
       CheckTrigger,
       [](engine::Engine& engine, const std::vector<std::string>& a,
          std::string& why) -> std::unique_ptr<PlaytestRunningAction> {
         // The value stays until another trigger command changes it; 0 lets the trigger go.
         if (engine::Input* input = InputOf(engine, why))
           input->InjectGamepadAxis(
               kScriptPad, a[0] == "left" ? engine::GamepadAxis::LeftTrigger : engine::GamepadAxis::RightTrigger,
               float(std::atof(a[1].c_str())));
         return nullptr;
       }},
  };
}

std::vector<PlaytestExpectationDef> PadPlaytestExpectations() {
  return {
      {"device",
       {PlaytestArg::Word},
       "expect device none|keyboard|mouse|touch|gamepad",
       nullptr,
       [](engine::Engine& engine, const std::vector<std::string>& a) {
         engine::Input* input = engine::Input::Of(engine);
         // "no input" is no word from the usage text, so a game without input fails even `expect
         // device none`.
         std::string now = input ? DeviceName(input->lastDevice()) : "no input";
         return now == a[0] ? std::string() : "the device used last is " + now;
       }},
      {"key",
       {PlaytestArg::Word, PlaytestArg::Word},
       "expect key ACTION KEY (the desktop key map: crouch q, ...)",
       [](const std::vector<std::string>& a) {
         return DesktopActionNamed(a[0]) ? std::string()
                                         : "'" + a[0] + "' is no desktop action (walk_forward, interact, crouch, ...)";
       },
       [](engine::Engine& engine, const std::vector<std::string>& a) {
         // Unwrapping the name is allowed because the check above has already turned away unknown
         // actions.
         const std::string& now = DesktopControls::Of(engine).bindings().KeyOf(*DesktopActionNamed(a[0]));
         return now == a[1] ? std::string() : a[0] + " is on " + now;
       }},
      {"focus",
       {PlaytestArg::Word},
       "expect focus OBJECT|none (the keyboard's and pad's focus)",
       nullptr,
       [](engine::Engine& engine, const std::vector<std::string>& a) {
         auto* ui = engine.GetSystem<engine::ui::UISystem>();
         // Without a UI system there is no focus either, so both cases read as "none".
         engine::ui::Selectable* s = ui ? ui->focus().focused() : nullptr;
         std::string now = s ? s->gameObject()->name() : "none";
         return now == a[0] ? std::string() : "the focus is on " + now;
       }},
  };
}

}  // namespace velorin::app
