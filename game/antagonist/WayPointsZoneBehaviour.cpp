#include "game/antagonist/WayPointsZoneBehaviour.h"

namespace velorin {

void WayPointsZoneBehaviour::OnPlayerEntered() {}

bool WayPointsZoneBehaviour::IsAccesible() const {
  return true;
}

void WayPointsZoneBehaviour::Reflect(engine::TypeBuilder<WayPointsZoneBehaviour>& t) {
  t.Field("connectedZones", &WayPointsZoneBehaviour::connectedZones)
      .Field("seeConnectedZones", &WayPointsZoneBehaviour::seeConnectedZones);
}

void RegisterWaypointZoneTypes(engine::TypeRegistry& types) {
  types.RegisterComponent<WayPointsZoneBehaviour>("WayPointsZoneBehaviour");
  types.RegisterComponent<WayPointsStartRoomZone>("WayPointsStartRoomZone",
                                                  [](auto& t) { t.template Base<WayPointsZoneBehaviour>(); });
}

}  // namespace velorin
