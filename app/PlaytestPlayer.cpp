// Playtest commands of the player's body: walking by stick input or along
// the navigation mesh, and what the body is doing.

#include <cmath>
#include <cstdlib>

#include "app/PlaytestActions.h"
#include "engine/core/Engine.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshSurface.h"
#include "game/player/PlayerController.h"
#include "game/world/PuzleItemBehaviour.h"

namespace velorin::app {
namespace {

std::string Quoted(const std::string& s) {
  return "\"" + s + "\"";
}

// Like ActiveLook, it decides by whether `why` is still empty, so callers must pass in an empty
// string.
PlayerController* ActivePlayer(std::string& why) {
  PlayerController* p = PlayerController::instance;
  if (!p)
    why = "there is no player in the game";
  else if (!p->gameObject()->activeInHierarchy())
    why = "the player is not in play (inactive)";
  return why.empty() ? p : nullptr;
}

// Height is left out, so a corner lying above or below the body's origin can still count as
// reached.
float Horizontal(const engine::Vec3& v) {
  return std::sqrt(v.x * v.x + v.z * v.z);
}

// Here the arguments are X, Y and seconds, with no side in front as `padstick` has.
std::string CheckStick(const std::vector<std::string>& a) {
  for (int i = 0; i < 2; ++i) {
    double v = std::atof(a[std::size_t(i)].c_str());
    if (v < -1 || v > 1) return "'" + a[std::size_t(i)] + "' is outside -1..1";
  }
  return std::atof(a[2].c_str()) < 0 ? "the seconds must not be negative" : std::string();
}

// `move X Y SECONDS`: holds the stick at (X, Y) for that long.
class MoveAction : public PlaytestRunningAction {
 public:
  MoveAction(PlayerController* player, double seconds) : player_(player), seconds_(seconds) {}
  // Scripted input stays in force until cleared, so an action dropped early must clear it or the
  // player would walk on.
  ~MoveAction() override {
    if (player_) player_->ClearScriptedInput();
  }
  // The stick was set by BeginMove; this just waits and then lets go.
  Progress Step(double realSeconds, std::string& why) override {
    if (!player_) {
      why = "the player went away";
      return Progress::Failed;
    }
    if (realSeconds + 1e-6 < seconds_) return Progress::Running;
    player_->ClearScriptedInput();
    return Progress::Done;
  }

 private:
  // A handle, so that a player destroyed during the command is noticed and not used.
  engine::Handle<PlayerController> player_;
  double seconds_;
};

// `walkto OBJECT`: follows the corners of a navigation path there, steering
// with the stick relative to where the body faces.
class WalkToAction : public PlaytestRunningAction {
 public:
  static constexpr float kArrival = 0.4f;      // metres from the last corner
  static constexpr float kCornerReach = 0.3f;  // a corner counts as passed this close
  static constexpr double kStuckSeconds = 3;   // no progress for this long: blocked

  // `pad`: steers with the script's pad's left stick instead of the joystick.
  WalkToAction(PlayerController* player, std::vector<engine::Vec3> corners, std::string target, bool pad)
      : player_(player), corners_(std::move(corners)), target_(std::move(target)), pad_(pad) {
    // Adds up the path from the body through the corners to set the time limit. A 12 m path at a
    // crouching speed of 2 m/s would allow 12 / 2 + 5 = 11 seconds.
    float length = 0;
    engine::Vec3 from = player->transform()->position();
    for (const engine::Vec3& c : corners_) {
      length += Horizontal(c - from);
      from = c;
    }
    // At the crouching speed, with room to spare.
    limit_ = length / PlayerController::kCrouchingSpeed + 5.0;
  }
  ~WalkToAction() override { Release(); }

  // Each step drops corners already reached, tests for arrival, then for being stuck, and last
  // steers towards the next corner. The stick is worked out anew each time because the body may
  // turn on the way.
  Progress Step(double realSeconds, std::string& why) override {
    PlayerController* p = player_.get();
    if (!p) {
      why = "the player went away";
      return Progress::Failed;
    }
    engine::Transform* body = p->transform();
    engine::Vec3 at = body->position();
    // Kept to notice below that a corner was passed. The loop may pass several close corners in
    // one step but stops at the last, so next_ stays a valid index as long as the path is not
    // empty.
    const std::size_t passed = next_;
    while (next_ + 1 < corners_.size() && Horizontal(corners_[next_] - at) < kCornerReach) ++next_;
    engine::Vec3 to = corners_[next_] - at;
    float left = Horizontal(to);
    if (next_ != passed) {
      // Progress is measured to the corner ahead: the one just passed was
      // nearer than the next will be for a while.
      best_ = left;
      bestAt_ = realSeconds;
    }
    // The last corner has its own, wider reach. This comes before the stuck test, so arriving at
    // the last moment still succeeds.
    if (next_ + 1 == corners_.size() && left < kArrival) {
      Release();
      return Progress::Done;
    }
    // Coming nearer counts from 5 cm on, so trembling against a wall is no progress: with a best
    // of 2 m, 1.97 does not count and 1.94 does. The overall limit is looked at only in a step
    // without progress.
    if (left + 0.05f < best_) {
      best_ = left;
      bestAt_ = realSeconds;
    } else if (realSeconds - bestAt_ > kStuckSeconds || realSeconds > limit_) {
      Release();
      why = engine::Str("the player got stuck at ", at.x, ", ", at.z, ", ", left, " m from the next corner (",
                        corners_[next_].x, ", ", corners_[next_].z, ") on the way to ", Quoted(target_));
      return Progress::Failed;
    }
    // Fails at once instead of waiting to be found stuck; the destructor lets go of the stick.
    if (!p->canMove) {
      why = "the player cannot move now";
      return Progress::Failed;
    }
    // `left` cannot be zero here: a corner nearer than 0.3 m has been passed, and the last one
    // within 0.4 m has ended the walk.
    engine::Vec3 dir = engine::Vec3(to.x, 0, to.z) / left;
    // Splits the way into the body's own right and forward. With forward (1, 0, 0) and right (0,
    // 0, -1), a way of (0, 0, 1) gives the stick (-1, 0), a push to the left.
    engine::Vec3 forward = body->forward(), right = body->right();
    engine::Vec2 stick(glm::dot(dir, engine::Vec3(right.x, 0, right.z)),
                       glm::dot(dir, engine::Vec3(forward.x, 0, forward.z)));
    // Stretches the longer axis to 1: (0.6, 0.8) becomes (0.75, 1). With the pad,
    // SetScriptPadStick then shortens it to length 1 again.
    float biggest = std::max(std::fabs(stick.x), std::fabs(stick.y));
    if (biggest > 0) stick /= biggest;  // full speed along the way
    Steer(stick);
    return Progress::Running;
  }

 private:
  engine::Handle<PlayerController> player_;
  std::vector<engine::Vec3> corners_;
  std::string target_;
  void Steer(engine::Vec2 stick) {
    if (!pad_) {
      player_->SetScriptedInput(stick);
    } else if (player_) {
      SetScriptPadStick(player_->engine(), true, stick.x, stick.y);
    }
  }
  // Lets go through the same device that Steer uses. May run twice, once in Step and once in the
  // destructor, which changes nothing.
  void Release() {
    if (!player_) return;
    if (pad_)
      SetScriptPadStick(player_->engine(), true, 0, 0);
    else
      player_->ClearScriptedInput();
  }

  bool pad_ = false;
  std::size_t next_ = 0;
  // Starts far beyond real distances, so the first step records the true one and starts the clock
  // for being stuck.
  float best_ = 1e9f;
  double bestAt_ = 0;
  double limit_ = 0;
};

std::unique_ptr<PlaytestRunningAction> BeginMove(engine::Engine&, const std::vector<std::string>& a, std::string& why) {
  PlayerController* p = ActivePlayer(why);
  if (!p) return nullptr;
  // Set here and not in Step, so the push begins as soon as the command is run.
  p->SetScriptedInput({float(std::atof(a[0].c_str())), float(std::atof(a[1].c_str()))});
  return std::make_unique<MoveAction>(p, std::atof(a[2].c_str()));
}

std::unique_ptr<PlaytestRunningAction> BeginWalkTo(engine::Engine& engine, const std::vector<std::string>& a,
                                                   std::string& why, bool pad) {
  PlayerController* p = ActivePlayer(why);
  if (!p) return nullptr;
  engine::GameObject* target = FindPlaytestObject(engine, a[0]);
  if (!target) {
    why = "no object is named " + Quoted(a[0]);
    return nullptr;
  }
  engine::NavMeshSurface* surface = engine::NavMeshSurface::Find(*p);
  if (!surface || !surface->mesh()) {
    why = "this scene has no navigation mesh to walk on";
    return nullptr;
  }
  dtQueryFilter filter;
  // The path starts at the feet when they are known, since the mesh describes the ground;
  // otherwise at the body's origin.
  engine::Vec3 feet = p->feetPosition ? p->feetPosition->position() : p->transform()->position();
  engine::NavPath path = surface->mesh()->FindPath(feet, target->transform()->position(), filter);
  // A partial path is refused as well: it would end short of the object and the walk would still
  // report success. The test for corners is what lets WalkToAction index them freely.
  if (!path.found || path.partial || path.corners.empty()) {
    why = "there is no way to " + Quoted(a[0]) + (path.error.empty() ? std::string() : ": " + path.error);
    return nullptr;
  }
  return std::make_unique<WalkToAction>(p, path.corners, a[0], pad);
}

std::string CheckCarrying(engine::Engine&, const std::vector<std::string>& a) {
  PlayerController* p = PlayerController::instance;
  if (!p) return "there is no player in the game";
  // Both the flag and the item are needed, so an item reference without the flag reads as empty
  // hands.
  bool carrying = p->carryingItem && p->currentItem;
  std::string held = carrying ? std::string(ToString(p->currentItem->itemName)) : "none";
  return held == a[0] ? std::string() : "the player carries " + held;
}

std::string ValidateItem(const std::vector<std::string>& a) {
  // "NONE" is a name the parser knows but is refused, which leaves "none" as the one way to say
  // empty hands.
  if (a[0] == "none" || (ParsePuzleItemName(a[0]) && a[0] != "NONE")) return {};
  return "'" + a[0] + "' is not a puzzle item (ROPE, MAP, ...) or none";
}

// Callers pass false for `now` when there is no player; the test here then reports the missing
// player instead of a flag that is false.
std::string CheckFlag(const char* what, bool now, const std::string& want) {
  if (!PlayerController::instance) return "there is no player in the game";
  return (want == "true") == now ? std::string() : std::string(what) + (now ? " is true" : " is false");
}

std::string CheckNear(engine::Engine& engine, const std::vector<std::string>& a) {
  PlayerController* p = PlayerController::instance;
  if (!p) return "there is no player in the game";
  engine::GameObject* target = FindPlaytestObject(engine, a[0]);
  if (!target) return "no object is named " + Quoted(a[0]);
  // Measured between the two origins, so a large object can be touched and still be some way off.
  // A distance equal to the limit passes.
  float d = Horizontal(target->transform()->position() - p->transform()->position());
  return d <= std::atof(a[1].c_str()) ? std::string() : engine::Str("the player is ", d, " m from ", Quoted(a[0]));
}

}  // namespace

std::vector<PlaytestActionDef> PlayerPlaytestActions() {
  return {
      {"move",
       {PlaytestArg::Number, PlaytestArg::Number, PlaytestArg::Number},
       "move X Y SECONDS (the stick: X right, Y forward, each -1..1)",
       CheckStick,
       BeginMove},
      {"walkto",
       {PlaytestArg::Word},
       "walkto OBJECT (along the navigation mesh)",
       nullptr,
       [](engine::Engine& e, const std::vector<std::string>& a, std::string& why) {
         // Both walking commands share BeginWalkTo; the last argument picks the joystick here and
         // the pad's left stick in `padwalkto`.
         return BeginWalkTo(e, a, why, false);
       }},
      {"padwalkto",
       {PlaytestArg::Word},
       "padwalkto OBJECT (along the navigation mesh, with the pad's left stick)",
       nullptr,
       [](engine::Engine& e, const std::vector<std::string>& a, std::string& why) {
         return BeginWalkTo(e, a, why, true);
       }},
  };
}

std::vector<PlaytestExpectationDef> PlayerPlaytestExpectations() {
  return {
      {"carrying", {PlaytestArg::Word}, "expect carrying ITEM|none", ValidateItem, CheckCarrying},
      {"hidden",
       {PlaytestArg::Bool},
       "expect hidden true|false",
       nullptr,
       [](engine::Engine&, const std::vector<std::string>& a) {
         // The instance is tested first because this argument is worked out before CheckFlag can
         // look for a missing player.
         return CheckFlag("hidden", PlayerController::instance && PlayerController::instance->isHidden, a[0]);
       }},
      {"near",
       {PlaytestArg::Word, PlaytestArg::Number},
       "expect near OBJECT METRES (measured along the ground)",
       nullptr,
       CheckNear},
      {"standing",
       {PlaytestArg::Bool},
       "expect standing true|false",
       nullptr,
       [](engine::Engine&, const std::vector<std::string>& a) {
         return CheckFlag("standing", PlayerController::instance && PlayerController::instance->standup, a[0]);
       }},
  };
}

}  // namespace velorin::app
