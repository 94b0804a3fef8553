/*
 * Groups waypoints into zones, tells whether Rod may enter each one and picks his next waypoint
 * inside it. A zone adds itself to the scene controller in Start, and the controller asks
 * IsAccesible while it draws a destination. The locked kinds answer from the present state of
 * their doors, hatch or puzzle and store no result, so a zone opens for Rod as soon as that state
 * changes. One kind works the other way round: the player entering it wakes a Rod who is switched
 * off.
 */
#include "game/antagonist/WayPointsZoneBehaviour.h"

#include "engine/core/Engine.h"
#include "engine/render/MeshRenderer.h"
#include "game/antagonist/FloodgateHatch.h"
#include "game/antagonist/RodBehaviour.h"
#include "game/antagonist/RodDoor.h"
#include "game/antagonist/RodSceneController.h"
#include "game/antagonist/WaypointBehaviour.h"
#include "game/core/GameManager.h"
#include "game/core/PuzleProgress.h"

namespace velorin {

void WayPointsZoneBehaviour::OnPlayerEntered() {}

bool WayPointsZoneBehaviour::IsAccesible() const {
  return true;
}

void WayPointsZoneBehaviour::AddWaypoint(WaypointBehaviour* waypoint) {
  wps.emplace_back(waypoint);
}

// Avoids sending Rod to the same waypoint twice running by leaving `last` out of the draw. In a
// zone whose only waypoint is `last`, that one is returned again; with no waypoints and a null
// `last` the result is null, so callers must check it.
WaypointBehaviour* WayPointsZoneBehaviour::GetRandomWayPoint(const WaypointBehaviour* last) const {
  std::vector<WaypointBehaviour*> others;
  for (const auto& w : wps)
    if (w && w.get() != last) others.push_back(w.get());
  if (others.empty()) return const_cast<WaypointBehaviour*>(last);
  return others[std::size_t(engine().random(engine::RandomStream::Antagonist).Range(0, int(others.size())))];
}

WaypointBehaviour* WayPointsZoneBehaviour::GetRandomWayPoint() const {
  return GetRandomWayPoint(RodBehaviour::instance ? RodBehaviour::instance->lastWaypoint.get() : nullptr);
}

void WayPointsZoneBehaviour::Start() {
  // The controller claims its instance in Awake, so it can already be found here. A zone that
  // overrides Start must call this one, or it never enters the random draw.
  if (RodSceneController::instance) RodSceneController::instance->AddZone(this);
  // The volume is drawn in the editor only.
  if (auto* r = GetComponent<engine::MeshRenderer>()) r->SetEnabled(false);
  seeConnectedZones = false;
}

void WayPointsZoneEnableRod::OnPlayerEntered() {
  // Wakes Rod once per zone. The flag is set only after the checks below pass, so entering during
  // the tutorial, or while Rod is already active, does not use up the wake-up.
  if (rodEnabled) return;
  RodBehaviour* rod = RodBehaviour::instance;
  if (!rod || rod->gameObject()->activeSelf()) return;
  if (GameManager::instance && GameManager::instance->tutorialEnabled) return;
  rodEnabled = true;
  if (RodSceneController::instance) RodSceneController::instance->StartRodInNewScene();
}

bool DoorLockedWithKey(const engine::GameObject* door) {
  // An unassigned door, or an object without a RodDoor, counts as not locked, so the zones that
  // ask here stay open to Rod.
  if (!door) return false;
  const RodDoor* d = door->GetComponent<RodDoor>();
  return d && d->LockedWithKey();
}

bool WayPointsZoneLocked::IsAccesible() const {
  return !DoorLockedWithKey(door.get());
}

bool WayPointsZoneStore::IsAccesible() const {
  // One unlocked door is enough to get in. With the first two locked and the third not, the zone
  // is open; it closes only when all three are assigned and locked.
  return !DoorLockedWithKey(door.get()) || !DoorLockedWithKey(door2.get()) || !DoorLockedWithKey(door3.get());
}

namespace {
const FloodgateHatch* HatchOn(const engine::GameObject* o) {
  return o ? o->GetComponent<FloodgateHatch>() : nullptr;
}
}  // namespace

bool WayPointsZoneLockedByCompuerta::IsAccesible() const {
  // With no hatch nothing holds the zone shut; Start has said so.
  const FloodgateHatch* hatch = HatchOn(door.get());
  // While the hatch still offers its interaction the zone stays shut to Rod.
  return !hatch || !hatch->HatchInteractionAvailable();
}

void WayPointsZoneLockedByCompuerta::Start() {
  // The base Start comes first because it is what adds the zone to the controller's list.
  WayPointsZoneBehaviour::Start();
  if (!HatchOn(door.get())) LogWarning("la zona no tiene compuerta: Rod puede entrar siempre");
}

bool WayPointsZoneLockedByObras::IsAccesible() const {
  return PuzleProgress::Completed(PuzleName::ACTIVAR_GRUA);
}

void WayPointsZoneBehaviour::Reflect(engine::TypeBuilder<WayPointsZoneBehaviour>& t) {
  t.Field("connectedZones", &WayPointsZoneBehaviour::connectedZones)
      .Field("seeConnectedZones", &WayPointsZoneBehaviour::seeConnectedZones);
}

void RegisterWaypointZoneTypes(engine::TypeRegistry& types) {
  types.RegisterComponent<WayPointsZoneBehaviour>("WayPointsZoneBehaviour");
  types.RegisterComponent<WayPointsStartRoomZone>("WayPointsStartRoomZone",
                                                  [](auto& t) { t.template Base<WayPointsZoneBehaviour>(); });
  types.RegisterComponent<WayPointsZoneEnableRod>("WayPointsZoneEnableRod", [](auto& t) {
    t.template Base<WayPointsZoneBehaviour>();
    // `rodEnabled` is a reflected field as well as the run-time flag, so a zone loaded with it
    // already true never wakes Rod.
    t.Field("door", &WayPointsZoneEnableRod::door).Field("rodEnabled", &WayPointsZoneEnableRod::rodEnabled);
  });
  types.RegisterComponent<WayPointsZoneLocked>("WayPointsZoneLocked", [](auto& t) {
    t.template Base<WayPointsZoneBehaviour>();
    t.Field("door", &WayPointsZoneLocked::door);
  });
  types.RegisterComponent<WayPointsZoneSecretary>("WayPointsZoneSecretary", [](auto& t) {
    t.template Base<WayPointsZoneBehaviour>();
    t.Field("door", &WayPointsZoneSecretary::door);
  });
  types.RegisterComponent<WayPointsZoneStore>("WayPointsZoneStore", [](auto& t) {
    t.template Base<WayPointsZoneBehaviour>();
    // These names must match the ones in the scene data; a door left unset reads as unlocked and
    // keeps the store open.
    t.Field("door", &WayPointsZoneStore::door)
        .Field("door2", &WayPointsZoneStore::door2)
        .Field("door3", &WayPointsZoneStore::door3);
  });
  types.RegisterComponent<WayPointsZoneLockedByCompuerta>("WayPointsZoneLockedByCompuerta", [](auto& t) {
    t.template Base<WayPointsZoneBehaviour>();
    t.Field("door", &WayPointsZoneLockedByCompuerta::door);
  });
  types.RegisterComponent<WayPointsZoneLockedByObras>("WayPointsZoneLockedByObras",
                                                      [](auto& t) { t.template Base<WayPointsZoneBehaviour>(); });
  types.RegisterComponent<WaypointBehaviour>("WaypointBehaviour");
}

}  // namespace velorin
