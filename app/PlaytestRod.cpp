// Playtest commands about Rod: his state, whether he sees the player, how
// near he is, a noise as a source would report it, a head hit as a thrown
// weapon would deliver it, and putting the player at an object to set a scene up.

#include <cmath>
#include <cstdlib>

#include "app/PlaytestActions.h"
#include "app/PlaytestBody.h"
#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "game/antagonist/RodBehaviour.h"
#include "game/core/GameEvents.h"
#include "game/player/PlayerController.h"

namespace velorin::app {
namespace {

// Runs while the script is parsed, so a misspelt state is reported with its line before the game
// is driven. s is only scratch: the answer is whether ParseRodState accepts the word.
std::string ValidateState(const std::vector<std::string>& a) {
  RodState s;
  return ParseRodState(a[0], s) ? std::string() : "no Rod state is named '" + a[0] + "'";
}

std::string CheckState(engine::Engine&, const std::vector<std::string>& a) {
  RodBehaviour* rod = RodBehaviour::instance;
  if (!rod) return "there is no Rod in the game";
  // The parse result is not looked at here, because ValidateState has already refused words that
  // ParseRodState does not know.
  RodState want = RodState::NONE;
  ParseRodState(a[0], want);
  if (rod->state == want) return {};
  return engine::Str("Rod is ", RodStateName(rod->state), " (target ", RodTargetName(rod->lastTarget), ")");
}

std::string CheckSees(engine::Engine&, const std::vector<std::string>& a) {
  RodBehaviour* rod = RodBehaviour::instance;
  if (!rod) return "there is no Rod in the game";
  // Both flags have to hold; with only one of them set, Rod counts as not seeing the player.
  const bool sees = rod->canSeePlayer && rod->playerInFov;
  return (a[0] == "true") == sees ? std::string()
                                  : std::string(sees ? "Rod sees the player" : "Rod does not see the player");
}

std::string CheckNear(engine::Engine&, const std::vector<std::string>& a) {
  RodBehaviour* rod = RodBehaviour::instance;
  PlayerController* p = PlayerController::instance;
  if (!rod || !p) return "Rod or the player is missing";
  // Measured feet to feet with the height left out: an offset of (3, 2, 4) gives 5 m, so a Rod on
  // the floor above can still count as near.
  engine::Vec3 d = rod->feetPosition() - p->FeetPoint();
  float flat = std::sqrt(d.x * d.x + d.z * d.z);
  return flat <= float(std::atof(a[0].c_str())) ? std::string() : engine::Str("Rod is ", flat, " m from the player");
}

std::unique_ptr<PlaytestRunningAction> BeginNoise(engine::Engine& engine, const std::vector<std::string>& a,
                                                  std::string&) {
  NoiseEvent n;
  n.position = {float(std::atof(a[0].c_str())), float(std::atof(a[1].c_str())), float(std::atof(a[2].c_str()))};
  n.distance = float(std::atof(a[3].c_str()));
  // The word none in a script becomes an empty tag on the event.
  n.tag = a[4] == "none" ? "" : a[4];
  GameEvents::Of(engine).noiseMade.Invoke(n);
  // A null action with why left empty tells PlaytestRunner::Tick that the command is already done,
  // so the script goes on in the same frame.
  return nullptr;
}

std::unique_ptr<PlaytestRunningAction> BeginHit(engine::Engine&, const std::vector<std::string>& a, std::string& why) {
  RodBehaviour* rod = RodBehaviour::instance;
  if (!rod) {
    why = "there is no Rod in the game";
    return nullptr;
  }
  rod->OnGetHit(a[0]);  // as a weapon's hit reports it from his head's collider
  return nullptr;
}

std::unique_ptr<PlaytestRunningAction> BeginTeleport(engine::Engine& engine, const std::vector<std::string>& a,
                                                     std::string& why) {
  PlayerController* p = PlayerController::instance;
  if (!p) {
    why = "there is no player in the game";
    return nullptr;
  }
  engine::GameObject* target = FindPlaytestObject(engine, a[0]);
  if (!target) {
    why = "no object is named \"" + a[0] + "\"";
    return nullptr;
  }
  // Taken before the move, because FeetPoint follows the player. Adding it back lands the feet on
  // the target and not the transform's origin: with the origin 1 m above the feet and a target at
  // height 2, the body is set to height 3.
  engine::Vec3 feetToBody = p->transform()->position() - p->FeetPoint();
  p->transform()->SetPosition(PlaytestFeetPoint(target) + feetToBody);
  // The eyes are read after the body has moved, so the camera gets their new place at once.
  // Without a camera or eyes the teleport still counts as done.
  if (p->mainCam && p->eyes) p->mainCam->SetPosition(p->eyes->position());
  return nullptr;
}

}  // namespace

// The argument kinds also fix how many words a line must have, which lets the Begin functions
// index their arguments unchecked. A null validate means that only the count and kinds are tested.
std::vector<PlaytestActionDef> RodPlaytestActions() {
  return {
      {"noise",
       {PlaytestArg::Number, PlaytestArg::Number, PlaytestArg::Number, PlaytestArg::Number, PlaytestArg::Word},
       "noise X Y Z DISTANCE TAG (TAG none for an untagged surface)",
       nullptr,
       BeginNoise},
      {"hitrod", {PlaytestArg::Word}, "hitrod TAG (a hit on Rod's head by a thing tagged TAG)", nullptr, BeginHit},
      {"teleport", {PlaytestArg::Word}, "teleport OBJECT (the player's feet at the object)", nullptr, BeginTeleport},
  };
}

std::vector<PlaytestExpectationDef> RodPlaytestExpectations() {
  return {
      {"rod", {PlaytestArg::Word}, "expect rod STATE", ValidateState, CheckState},
      {"rodsees", {PlaytestArg::Bool}, "expect rodsees true|false", nullptr, CheckSees},
      {"rodnear",
       {PlaytestArg::Number},
       "expect rodnear METRES (Rod's feet to the player's, along the ground)",
       nullptr,
       CheckNear},
  };
}

}  // namespace velorin::app
