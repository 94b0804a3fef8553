#pragma once
// Rod, the antagonist, as the player and the world objects see him: his
// state, whether he sees the player, his eyes, and the operations they call
// (noise, the view cone, the hiding-place capture, zone changes). His
// perception, decision loop and actions are built on this class; until then
// the operations do nothing and the fields keep their starting values.
// `instance` is null while no Rod exists, and every caller checks it.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "game/core/GameEvents.h"
#include "game/util/ManagerInstance.h"

namespace velorin {

class WayPointsZoneBehaviour;

enum class RodState : int {
  NONE = 0,
  IDLE = 1,
  LOOKING_AROUND = 2,
  SEEN_PLAYER = 3,
  FOLLOWING_PLAYER = 4,
  GO_TO_HIDE = 5,
  FOLLOWING_LAST_SEEN_POSITION = 6,
  FOLLOWING_LAST_HEARD_POSITION = 7,
  RANDOM_WAY = 8,
  ATTACK = 9,
  HEAR_NOISE = 10,
  SLEEP = 11,
  DEAD = 12,
  HIT = 13,
};

class RodBehaviour : public engine::Component, public ManagerInstance<RodBehaviour> {
 public:
  const char* typeName() const override { return "RodBehaviour"; }

  RodState state = RodState::NONE;
  bool canSeePlayer = false;
  bool ghost = false;  // GHOST mode: Rod is blind
  engine::Handle<engine::Transform> eyesTrans;
  bool sawPlayerHiding = false;
  // Rod has attacked the player in the neighbourhood (the slingshot then stays there).
  bool trappedPlayerOnBarrio = false;

  // A noise of `distance` metres at `position` on a surface tagged `tag`.
  virtual void AddNoise(engine::Vec3 /*position*/, float /*distance*/, const std::string& /*tag*/) {}
  // Whether the player is inside Rod's view cone.
  virtual bool PlayerInFOV() const { return false; }
  // Rod saw the player hide: the hiding place becomes his destination.
  virtual void OnSawPlayerHidding() {}
  // Rod, having seen the player hide, entered the hiding place: the capture.
  virtual void OnEnterHiddingPlace() {}
  virtual void OnPlayerChangedZone(WayPointsZoneBehaviour* /*zone*/) {}

  void Awake() override {
    ClaimInstance();
    // Only the current Rod hears: a second one waits until it is the instance.
    events_.Connect(GameEvents::Of(engine()).noiseMade, [this](const NoiseEvent& n) {
      if (IsInstance()) AddNoise(n.position, n.distance, n.tag);
    });
  }
  void OnDestroy() override {
    events_.DisconnectAll();
    ReleaseInstance();
  }
  ~RodBehaviour() override { ReleaseInstance(); }

 private:
  EventConnections events_;
};

}  // namespace velorin
