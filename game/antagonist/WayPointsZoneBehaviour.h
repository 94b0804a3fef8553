#pragma once
// A waypoint zone: a trigger volume of a location with its own waypoints
// and neighbours. Rod patrols between them; the player's zone is tracked as
// the player walks into one (the player controller calls OnPlayerEntered).
// An inaccessible zone is one Rod may neither go to nor look into.
// Accessibility is asked afresh each time, so a door unlocked or a puzzle
// solved changes it at once.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/TypeRegistry.h"

namespace velorin {

class WaypointBehaviour;

class WayPointsZoneBehaviour : public engine::Component {
 public:
  const char* typeName() const override { return "WayPointsZoneBehaviour"; }

  std::vector<engine::Handle<WaypointBehaviour>> wps;
  std::vector<engine::Handle<WayPointsZoneBehaviour>> connectedZones;
  bool seeConnectedZones = false;  // editor drawing only

  // The player walked into the zone. Base: nothing.
  virtual void OnPlayerEntered();
  // Whether Rod may go to or look into the zone. Base: true.
  virtual bool IsAccesible() const;

  void AddWaypoint(WaypointBehaviour* waypoint);
  // A random waypoint other than `last`; `last` when the zone has no other.
  WaypointBehaviour* GetRandomWayPoint(const WaypointBehaviour* last) const;
  // Rod's last waypoint is the one to avoid.
  WaypointBehaviour* GetRandomWayPoint() const;

  void Start() override;

  static void Reflect(engine::TypeBuilder<WayPointsZoneBehaviour>& t);
};

// The player's start room: a safe zone Rod never enters nor sees into.
class WayPointsStartRoomZone : public WayPointsZoneBehaviour {
 public:
  const char* typeName() const override { return "WayPointsStartRoomZone"; }
  bool IsAccesible() const override { return false; }
};

// The zone where Rod first comes into the scene, once, when the player
// walks in (not during the tutorial, whose steps place him).
class WayPointsZoneEnableRod : public WayPointsZoneBehaviour {
 public:
  const char* typeName() const override { return "WayPointsZoneEnableRod"; }
  engine::Handle<engine::GameObject> door;  // not read
  bool rodEnabled = false;
  void OnPlayerEntered() override;
};

// Behind a door: open to Rod unless the door is locked with a key.
class WayPointsZoneLocked : public WayPointsZoneBehaviour {
 public:
  const char* typeName() const override { return "WayPointsZoneLocked"; }
  engine::Handle<engine::GameObject> door;
  bool IsAccesible() const override;
};

class WayPointsZoneSecretary : public WayPointsZoneLocked {
 public:
  const char* typeName() const override { return "WayPointsZoneSecretary"; }
};

// Behind three doors: open once any one is no longer locked with a key.
class WayPointsZoneStore : public WayPointsZoneBehaviour {
 public:
  const char* typeName() const override { return "WayPointsZoneStore"; }
  engine::Handle<engine::GameObject> door, door2, door3;
  bool IsAccesible() const override;
};

// Behind the floodgate hatch: open to Rod once the hatch has been used.
class WayPointsZoneLockedByCompuerta : public WayPointsZoneBehaviour {
 public:
  const char* typeName() const override { return "WayPointsZoneLockedByCompuerta"; }
  engine::Handle<engine::GameObject> door;  // carries the hatch
  bool IsAccesible() const override;
  void Start() override;
};

// Behind the construction works: open to Rod once the crane has cleared
// them (the puzzle ACTIVAR_GRUA solved).
class WayPointsZoneLockedByObras : public WayPointsZoneBehaviour {
 public:
  const char* typeName() const override { return "WayPointsZoneLockedByObras"; }
  bool IsAccesible() const override;
};

// Whether a door's object is locked with a key; an object that is no door
// (or none) locks nothing.
bool DoorLockedWithKey(const engine::GameObject* door);

void RegisterWaypointZoneTypes(engine::TypeRegistry& types);

}  // namespace velorin
