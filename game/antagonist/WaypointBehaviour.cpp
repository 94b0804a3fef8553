/*
 * Puts each waypoint into its zone as it wakes, and reflects its authored state. A waypoint with
 * no parent object, or whose parent carries no zone, joins none.
 */
#include "game/antagonist/WaypointBehaviour.h"

#include "engine/core/Transform.h"
#include "game/antagonist/WayPointsZoneBehaviour.h"

namespace velorin {

void WaypointBehaviour::Awake() {
  engine::Transform* parent = transform()->parent();
  if (!parent) return;
  if (auto* zone = parent->gameObject()->GetComponent<WayPointsZoneBehaviour>()) zone->AddWaypoint(this);
}

void WaypointBehaviour::Reflect(engine::TypeBuilder<WaypointBehaviour>& t) {
  t.Field("state", &WaypointBehaviour::state);
}

}  // namespace velorin
