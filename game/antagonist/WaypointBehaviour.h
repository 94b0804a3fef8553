#pragma once
// A point of Rod's patrol. Its state is what he does when he arrives (idle,
// look around, sleep); a sleeping point's pose is the pose he sleeps in. It
// belongs to the zone on its parent object.

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "game/antagonist/RodTypes.h"

namespace velorin {

class WaypointBehaviour : public engine::Component {
 public:
  const char* typeName() const override { return "WaypointBehaviour"; }

  RodState state = RodState::IDLE;

  void Awake() override;

  static void Reflect(engine::TypeBuilder<WaypointBehaviour>& t);
};

}  // namespace velorin
