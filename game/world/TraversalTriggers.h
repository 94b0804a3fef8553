#pragma once
// The trigger volumes of traversal: a ladder's (climbing mode for the
// player, and for Rod through the event hub), the floor the player lands on
// after leaving the start room by its window, and the edge of a location.

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace velorin {

class LadderTriggerBehaviour : public engine::Component {
 public:
  const char* typeName() const override { return "LadderTriggerBehaviour"; }

  void OnTriggerStay(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;

  static void Reflect(engine::TypeBuilder<LadderTriggerBehaviour>&) {}
};

// A marker on the collider the player lands on below the start room's
// window; the player's contacts look for it.
class ReachFloorTrigger : public engine::Component {
 public:
  const char* typeName() const override { return "ReachFloorTrigger"; }

  // The player's capsule touched it. The tutorial ends its window step
  // here and then switches this object off.
  void OnPlayerReached();

  static void Reflect(engine::TypeBuilder<ReachFloorTrigger>&) {}
};

class TriggerOutsideScene : public engine::Component {
 public:
  static constexpr const char* kMessageKey = "message_locationlimits_info";
  static constexpr float kMessageTime = 10.0f;

  const char* typeName() const override { return "TriggerOutsideScene"; }

  void OnTriggerEnter(engine::Collider& other) override;

  static void Reflect(engine::TypeBuilder<TriggerOutsideScene>&) {}
};

}  // namespace velorin
