#pragma once
// A waypoint zone: a trigger volume of a location with its own waypoints
// and neighbours. Rod patrols between them; the player's zone is tracked as
// the player walks into one (the player controller calls OnPlayerEntered).
// An inaccessible zone is one Rod may neither go to nor look into.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/TypeRegistry.h"

namespace velorin {

class WayPointsZoneBehaviour : public engine::Component {
 public:
  const char* typeName() const override { return "WayPointsZoneBehaviour"; }

  std::vector<engine::Handle<WayPointsZoneBehaviour>> connectedZones;
  bool seeConnectedZones = false;  // editor drawing only

  // The player walked into the zone. Base: nothing.
  virtual void OnPlayerEntered();
  // Whether Rod may go to or look into the zone. Base: true.
  virtual bool IsAccesible() const;

  static void Reflect(engine::TypeBuilder<WayPointsZoneBehaviour>& t);
};

// The player's start room: a safe zone Rod never enters nor sees into.
class WayPointsStartRoomZone : public WayPointsZoneBehaviour {
 public:
  const char* typeName() const override { return "WayPointsStartRoomZone"; }
  bool IsAccesible() const override { return false; }
};

void RegisterWaypointZoneTypes(engine::TypeRegistry& types);

}  // namespace velorin
