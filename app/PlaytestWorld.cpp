// Playtest commands of the world's objects: a container's state, the
// ladder mode, and putting the player somewhere a puzzle not yet built
// would otherwise keep him from.

#include "app/PlaytestActions.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/CharacterController.h"
#include "game/player/PlayerController.h"
#include "game/world/ContainerBehaviour.h"

namespace velorin::app {
namespace {

std::string Quoted(const std::string& s) {
  return "\"" + s + "\"";
}

// The word `expect door` uses for a state.
const char* DoorWord(ContainerState s) {
  switch (s) {
    case ContainerState::OPENED: return "open";
    case ContainerState::CLOSED:
    case ContainerState::CLOSED_WITH_KEY: return "closed";
    case ContainerState::OPENING:
    case ContainerState::CLOSING: return "moving";
  }
  return "?";
}

std::string ValidateDoorWord(const std::vector<std::string>& a) {
  if (a[1] == "open" || a[1] == "closed" || a[1] == "moving") return {};
  return "'" + a[1] + "' is not open, closed or moving";
}

std::string CheckDoor(engine::Engine& engine, const std::vector<std::string>& a) {
  engine::GameObject* o = FindPlaytestObject(engine, a[0]);
  if (!o) return "no object is named " + Quoted(a[0]);
  // A door model's wing carries the container: the model's name is enough.
  auto* c = o->GetComponentInChildren<ContainerBehaviour>();
  if (!c) return Quoted(a[0]) + " has no door, drawer or other container";
  const char* now = DoorWord(c->state);
  return a[1] == now ? std::string() : engine::Str(Quoted(a[0]), " is ", now, " (", ToString(c->state), ")");
}

std::unique_ptr<PlaytestRunningAction> BeginPlace(engine::Engine& engine, const std::vector<std::string>& a,
                                                  std::string& why) {
  PlayerController* p = PlayerController::instance;
  if (!p || !p->gameObject()->activeInHierarchy()) {
    why = "the player is not in play";
    return nullptr;
  }
  engine::GameObject* target = FindPlaytestObject(engine, a[0]);
  if (!target) {
    why = "no object is named " + Quoted(a[0]);
    return nullptr;
  }
  // The capsule is moved, not walked: off while it jumps there.
  engine::CharacterController* capsule = p->controller.get();
  const bool was = capsule && capsule->enabled();
  if (capsule) capsule->SetEnabled(false);
  p->transform()->SetPosition(target->transform()->position());
  if (capsule) capsule->SetEnabled(was);
  return nullptr;
}

}  // namespace

std::vector<PlaytestActionDef> WorldPlaytestActions() {
  return {
      {"place",
       {PlaytestArg::Word},
       "place OBJECT (puts the player's body there)",
       nullptr,
       BeginPlace},
  };
}

std::vector<PlaytestExpectationDef> WorldPlaytestExpectations() {
  return {
      {"door",
       {PlaytestArg::Word, PlaytestArg::Word},
       "expect door OBJECT open|closed|moving",
       ValidateDoorWord,
       CheckDoor},
      {"ladder",
       {PlaytestArg::Bool},
       "expect ladder true|false",
       nullptr,
       [](engine::Engine&, const std::vector<std::string>& a) {
         PlayerController* p = PlayerController::instance;
         if (!p) return std::string("there is no player in the game");
         return (a[0] == "true") == p->onLadder
                    ? std::string()
                    : std::string(p->onLadder ? "the player is on a ladder" : "the player is on no ladder");
       }},
  };
}

}  // namespace velorin::app
