// Playtest commands of the look and the interaction: dragging the view
// around on the look zone, turning to face an object, pressing the interact
// button, and what the interaction ray and the HUD show.

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "app/PlaytestActions.h"
#include "app/PlaytestBody.h"
#include "engine/core/Engine.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "game/player/LookInputZone.h"
#include "game/player/PlayerInteraction.h"
#include "game/player/SimpleSmoothMouseLook.h"
#include "game/ui/GameUIManager.h"
#include "game/world/InteractableItem.h"

namespace velorin::app {
namespace {

constexpr int kPlaytestFinger = 9;  // a finger id no real touch of a playtest uses
// The drag is spread over this many steps, so the look zone sees a moving finger and not one jump.
constexpr int kDragFrames = 15;
constexpr double kSettleSeconds = 0.5;  // the camera eases in meanwhile
constexpr double kAimSeconds = 3;
constexpr float kAimTolerance = 1.0f;  // degrees
// Turns degrees into pixels for `look`; the view turns by the angle asked for when the game's
// frames last this long.
constexpr float kHeadlessFrame = 1.0f / 60.0f;

std::string Quoted(const std::string& s) {
  return "\"" + s + "\"";
}

// The rectangle's x and y are its corner, so half the size is added to reach the middle.
engine::Vec2 ScreenCentre(engine::GameObject* o) {
  engine::Rect2D r = engine::ui::RectTransform::Of(o)->ScreenRect();
  return {r.x + r.width / 2, r.y + r.height / 2};
}

// Returns the look only when it can be turned at once. `why` must come in empty, because its being
// empty at the end is what decides the result.
SimpleSmoothMouseLook* ActiveLook(std::string& why) {
  SimpleSmoothMouseLook* look = SimpleSmoothMouseLook::instance;
  if (!look || !look->gameObject()->activeInHierarchy())
    why = "the look camera is not in play";
  else if (!look->canLook)
    why = "the player cannot look around now";
  return why.empty() ? look : nullptr;
}

// `look DX DY`: a finger drag on the look zone that turns the view DX
// degrees right and DY degrees up (at the frame time of a headless run).
class LookAction : public PlaytestRunningAction {
 public:
  LookAction(engine::Engine& engine, engine::Vec2 start, engine::Vec2 pixels)
      : engine_(engine), start_(start), pixels_(pixels) {}
  // Runs in three stages driven by frame_: fifteen moves, one release, then a wait for the camera
  // to ease in. The finger was already pressed by BeginLook.
  Progress Step(double realSeconds, std::string& why) override {
    engine::ui::EventSystem& events = engine::ui::UISystem::Get(engine_).events();
    if (frame_ < kDragFrames) {
      // Counted up before use, so the moves run from 1/15 to 15/15 of the way and the last one
      // lands exactly on the full offset.
      ++frame_;
      events.InjectPointerMove(kPlaytestFinger, start_ + pixels_ * (float(frame_) / kDragFrames));
      return Progress::Running;
    }
    if (frame_ == kDragFrames) {
      // Steps past kDragFrames so that the release is sent once. It happens where the last move
      // ended, so it adds no turn of its own.
      ++frame_;
      events.InjectPointerUp(kPlaytestFinger, start_ + pixels_);
      releasedAt_ = realSeconds;
      return Progress::Running;
    }
    // Looked at after the release, so the finger is lifted even if the camera disappears during
    // the drag.
    if (!SimpleSmoothMouseLook::instance) {
      why = "the look camera went away";
      return Progress::Failed;
    }
    return realSeconds - releasedAt_ >= kSettleSeconds ? Progress::Done : Progress::Running;
  }

 private:
  engine::Engine& engine_;
  engine::Vec2 start_, pixels_;
  int frame_ = 0;
  double releasedAt_ = 0;
};

// Checks everything that can refuse the command before it presses the finger, so a refusal leaves
// no pointer held down. On success the press is sent here and the returned action moves and lifts
// it.
std::unique_ptr<PlaytestRunningAction> BeginLook(engine::Engine& engine, const std::vector<std::string>& a,
                                                 std::string& why) {
  SimpleSmoothMouseLook* look = ActiveLook(why);
  if (!look) return nullptr;
  LookInputZone* zone = nullptr;
  for (LookInputZone* z : engine.FindObjectsOfType<LookInputZone>())
    if (z->isActiveAndEnabled()) zone = z;
  if (!zone) {
    why = "the look zone is not on screen";
    return nullptr;
  }
  // The sensitivity is a divisor below; zero would give an endless drag and a negative one would
  // turn the view the wrong way.
  if (look->sensivityValue <= 0) {
    why = "the look sensitivity is 0";
    return nullptr;
  }
  // DoOrbit turns by pixels x sensitivity x frame time; screen y points down.
  float perPixel = look->sensivityValue * kHeadlessFrame;
  // With a sensitivity of 10 one pixel turns the view 10/60 of a degree, so 90 degrees right takes
  // 540 pixels, 36 in each of the fifteen moves. Y is negated because a turn upwards needs a drag
  // towards smaller screen y.
  engine::Vec2 pixels(float(std::atof(a[0].c_str())) / perPixel, -float(std::atof(a[1].c_str())) / perPixel);
  engine::Vec2 start = ScreenCentre(zone->gameObject());
  engine::ui::UISystem::Get(engine).events().InjectPointerDown(kPlaytestFinger, start);
  return std::make_unique<LookAction>(engine, start, pixels);
}

// Turns the look towards `point` from where the camera is now; false with
// `why` when it cannot face it.
bool FacePoint(SimpleSmoothMouseLook* look, engine::Vec3 point, const std::string& name, std::string& why) {
  // Angles are measured from the camera itself when it is set, as it may stand away from the
  // object that carries the look.
  engine::Transform* cam = look->camTransform ? look->camTransform.get() : look->transform();
  engine::Vec3 to = point - cam->position();
  float flat = std::sqrt(to.x * to.x + to.z * to.z);
  // A point this close gives no usable direction: both atan2 calls would turn rounding noise into
  // an angle.
  if (flat < 1e-4f && std::fabs(to.y) < 1e-4f) {
    why = "the view stands inside " + Quoted(name);
    return false;
  }
  // Heading 0 is along +z and grows towards +x, so an offset of (1, 0, 1) gives 45 degrees. A
  // point straight above or below gives 0 here and is refused by the pitch test.
  float yaw = std::atan2(to.x, to.z) * engine::kRad2Deg;
  float pitch = std::atan2(-to.y, flat) * engine::kRad2Deg;  // positive pitch looks down
  if (std::fabs(pitch) > SimpleSmoothMouseLook::kPitchLimit) {
    why = Quoted(name) + " is beyond the pitch limit, straight above or below";
    return false;
  }
  // The same heading nearest to the current one, so the view turns the short way.
  look->desiredX += engine::math::DeltaAngle(look->desiredX, yaw);
  // Pitch is set outright, as it stays within the limit, while the heading is added to: from 350,
  // a heading of 10 becomes 370 and not a turn back by 340. These are wanted angles; the camera
  // reaches them over later frames.
  look->desiredY = pitch;
  return true;
}

// `aim OBJECT`: turns the view to face the object, following it while the
// camera settles, until the camera faces it.
class AimAction : public PlaytestRunningAction {
 public:
  AimAction(engine::GameObject* target, std::string name) : target_(target), name_(std::move(name)) {}
  // Measures how far the real camera, not the wanted angle, is off the target, then renews the
  // wanted angles. Doing so each step keeps up with a target that moves or whose body falls.
  Progress Step(double realSeconds, std::string& why) override {
    SimpleSmoothMouseLook* look = SimpleSmoothMouseLook::instance;
    if (!look || !look->camTransform) {
      why = "the look camera went away";
      return Progress::Failed;
    }
    // The target is kept as a handle because the object may be destroyed while the view is still
    // turning.
    if (!target_) {
      why = Quoted(name_) + " went away";
      return Progress::Failed;
    }
    engine::Vec3 point = PlaytestAimPoint(target_.get());
    engine::Transform* cam = look->camTransform.get();
    float off = engine::math::Angle(cam->forward(), point - cam->position());
    // Tested before the time limit, so a view that arrives in a late frame still counts as done.
    if (off <= kAimTolerance) return Progress::Done;
    if (realSeconds > kAimSeconds) {
      why = engine::Str("the view is still ", off, " degrees off ", Quoted(name_));
      return Progress::Failed;
    }
    // The target can move out of reach during the turn, for instance straight overhead, and then
    // the command fails with FacePoint's reason.
    return FacePoint(look, point, name_, why) ? Progress::Running : Progress::Failed;
  }

 private:
  engine::Handle<engine::GameObject> target_;
  std::string name_;
};

// `padaim OBJECT`: turns the view with the pad's right stick until the camera faces the object.
class PadAimAction : public PlaytestRunningAction {
 public:
  PadAimAction(engine::GameObject* target, std::string name) : target_(target), name_(std::move(name)) {}
  // A pad axis keeps its last value, and the timeout below returns with the stick still leaning.
  // Centring here ends the push when the action is dropped.
  ~PadAimAction() override {
    if (target_) SetScriptPadStick(target_->engine(), false, 0, 0);
  }
  // Works like a player's thumb: each step pushes the stick by what is left of the turn, and the
  // game's own look code moves the view. The wanted angles are read here but never written.
  Progress Step(double realSeconds, std::string& why) override {
    SimpleSmoothMouseLook* look = SimpleSmoothMouseLook::instance;
    if (!look || !look->camTransform || !target_) {
      why = !target_ ? Quoted(name_) + " went away" : "the look camera went away";
      return Progress::Failed;
    }
    engine::Vec3 point = PlaytestAimPoint(target_.get());
    engine::Transform* cam = look->camTransform.get();
    engine::Vec3 to = point - cam->position();
    float flat = std::sqrt(to.x * to.x + to.z * to.z);
    // What is left is counted from the wanted angles, not from the camera. The camera trails
    // behind them, and steering by it would keep pushing after enough turn had been asked for.
    float yaw = engine::math::DeltaAngle(look->desiredX, std::atan2(to.x, to.z) * engine::kRad2Deg);
    float pitch = std::atan2(-to.y, flat) * engine::kRad2Deg - look->desiredY;
    // The stick that turns the rest of the way in one frame, as far as a full push goes.
    float perFrame = SimpleSmoothMouseLook::kStickLookScale * look->sensivityValue * kFrame;
    // If a full push turns 3 degrees in a frame, 30 degrees left asks for 10, which
    // SetScriptPadStick caps to a full push, and 1.5 degrees left asks for half a push. Y is
    // negated because positive pitch looks down while the stick's positive y is up.
    engine::Vec2 stick(yaw / perFrame, -pitch / perFrame);
    // Rounding would leave a tiny push for ever, and the test for being done needs a stick of
    // exactly zero.
    if (std::fabs(yaw) < 0.05f && std::fabs(pitch) < 0.05f) stick = engine::Vec2(0);
    SetScriptPadStick(look->engine(), false, stick.x, stick.y);
    // Both must hold: the camera may sweep across the target while the stick is still pushing, and
    // the stick may rest while the camera is still easing in.
    if (engine::math::Angle(cam->forward(), to) <= kAimTolerance && stick == engine::Vec2(0)) {
      SetScriptPadStick(look->engine(), false, 0, 0);
      return Progress::Done;
    }
    if (realSeconds > kAimSeconds) {
      why = engine::Str("the view is still ", engine::math::Angle(cam->forward(), to), " degrees off ", Quoted(name_));
      return Progress::Failed;
    }
    return Progress::Running;
  }

 private:
  static constexpr float kFrame = 1.0f / 60.0f;  // a headless run's frame
  engine::Handle<engine::GameObject> target_;
  std::string name_;
};

// Turns nothing itself; the first Step gives the first push. The look is checked here but not
// kept, since the action fetches the instance anew in each step.
std::unique_ptr<PlaytestRunningAction> BeginPadAim(engine::Engine& engine, const std::vector<std::string>& a,
                                                   std::string& why) {
  if (!ActiveLook(why)) return nullptr;
  engine::GameObject* target = FindPlaytestObject(engine, a[0]);
  if (!target) {
    why = "no object is named " + Quoted(a[0]);
    return nullptr;
  }
  return std::make_unique<PadAimAction>(target, a[0]);
}

std::unique_ptr<PlaytestRunningAction> BeginAim(engine::Engine& engine, const std::vector<std::string>& a,
                                                std::string& why) {
  SimpleSmoothMouseLook* look = ActiveLook(why);
  if (!look) return nullptr;
  engine::GameObject* target = FindPlaytestObject(engine, a[0]);
  if (!target) {
    why = "no object is named " + Quoted(a[0]);
    return nullptr;
  }
  // Starts the turn at once, and refuses a target that cannot be faced before an action exists.
  if (!FacePoint(look, PlaytestAimPoint(target), a[0], why)) return nullptr;
  return std::make_unique<AimAction>(target, a[0]);
}

// `interact`: a tap on the HUD's interact button.
class TapAction : public PlaytestRunningAction {
 public:
  // Press and release were both sent by BeginInteract, so there is nothing left to wait for.
  Progress Step(double, std::string&) override { return Progress::Done; }
};

std::unique_ptr<PlaytestRunningAction> BeginInteract(engine::Engine& engine, const std::vector<std::string>&,
                                                     std::string& why) {
  GameUIManager* hud = GameUIManager::instance;
  if (!hud) {
    why = "there is no HUD";
    return nullptr;
  }
  // A name the HUD has no answer for counts as hidden.
  if (!hud->IsShown("interactButton").value_or(false)) {
    why = "the interact button is not on screen: nothing is offered";
    return nullptr;
  }
  engine::Vec2 at = ScreenCentre(hud->interactButton.get());
  engine::ui::EventSystem& events = engine::ui::UISystem::Get(engine).events();
  // Both events land on the same point, which makes a tap and not a drag.
  events.InjectPointerDown(kPlaytestFinger, at);
  events.InjectPointerUp(kPlaytestFinger, at);
  return std::make_unique<TapAction>();
}

// An empty result means the expectation holds; other text says what was found instead. The other
// checks follow the same rule.
std::string CheckTarget(engine::Engine&, const std::vector<std::string>& a) {
  PlayerInteraction* interaction = PlayerInteraction::instance;
  if (!interaction) return "there is no interaction ray";
  // The stored item counts only while the ray reports an interaction; otherwise the answer is
  // "none", whatever is still stored.
  InteractableItem* item = interaction->hasInteraction ? interaction->currentInteractionItem.get() : nullptr;
  std::string offered = item ? item->gameObject()->name() : "none";
  return offered == a[0] ? std::string() : "the ray offers " + (item ? Quoted(offered) : offered);
}

// Needs no engine, just the words of the command. CheckHud relies on it, as it takes any second
// word other than "shown" to mean hidden.
std::string ValidateHudElement(const std::vector<std::string>& a) {
  const auto& names = GameUIManager::ElementNames();
  if (std::find(names.begin(), names.end(), a[0]) == names.end())
    return "'" + a[0] + "' is not a HUD element (dropButton, hideButton, crawlButton, ...)";
  if (a[1] != "shown" && a[1] != "hidden") return "'" + a[1] + "' is neither shown nor hidden";
  return {};
}

std::string CheckHud(engine::Engine&, const std::vector<std::string>& a) {
  GameUIManager* hud = GameUIManager::instance;
  if (!hud) return "there is no HUD";
  bool shown = hud->IsShown(a[0]).value_or(false);
  return shown == (a[1] == "shown") ? std::string() : a[0] + (shown ? " is shown" : " is hidden");
}

}  // namespace

// Each entry holds the command's word, its argument kinds, its usage text, an optional check of
// the arguments and the function that starts it.
std::vector<PlaytestActionDef> LookPlaytestActions() {
  return {
      {"look",
       {PlaytestArg::Number, PlaytestArg::Number},
       "look DX DY (a drag on the look zone: degrees right and up)",
       nullptr,
       BeginLook},
      {"aim", {PlaytestArg::Word}, "aim OBJECT (turn to face it)", nullptr, BeginAim},
      {"padaim",
       {PlaytestArg::Word},
       "padaim OBJECT (turn to face it with the pad's right stick)",
       nullptr,
       BeginPadAim},
      {"interact", {}, "interact (tap the interact button)", nullptr, BeginInteract},
  };
}

// Laid out like the actions, but the last field is a check that answers at once instead of
// starting something that runs over frames.
std::vector<PlaytestExpectationDef> LookPlaytestExpectations() {
  return {
      {"target",
       {PlaytestArg::Word},
       "expect target OBJECT|none (what the interaction ray offers)",
       nullptr,
       CheckTarget},
      {"hud",
       {PlaytestArg::Word, PlaytestArg::Word},
       "expect hud NAME shown|hidden (a HUD element by its field name)",
       ValidateHudElement,
       CheckHud},
  };
}

}  // namespace velorin::app
