#pragma once
// Rod's side of a gameplay scene: his start points (also where he gets up
// when no ground lies under his knocked-out body), his zone at the start and
// the scene's waypoint zones, from which he picks where to go. It puts him
// in place when play starts here and parks him when the scene is left.
// Makes the one Rod of the run when there is none yet.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/TypeRegistry.h"
#include "game/util/ManagerInstance.h"

namespace velorin {

class WayPointsZoneBehaviour;

class RodSceneController : public engine::Component, public ManagerInstance<RodSceneController> {
 public:
  const char* typeName() const override { return "RodSceneController"; }

  std::vector<engine::Handle<engine::Transform>> startPositions;
  std::vector<engine::Handle<WayPointsZoneBehaviour>> zones;
  engine::Handle<WayPointsZoneBehaviour> startZone;

  // Wakes Rod at a random start point in his start zone and restarts his mind.
  void StartRodInNewScene();
  // Stops and hides him; the zones go with the scene.
  void PrepareRodForChangeScene();
  void AddZone(WayPointsZoneBehaviour* zone);
  // A random accessible zone other than Rod's own; his own when none qualifies.
  WayPointsZoneBehaviour* GetRandomZone() const;
  // The same among `zone`'s neighbours.
  WayPointsZoneBehaviour* GetRandomZoneConnection(const WayPointsZoneBehaviour* zone) const;
  static bool AreConnectedZones(const WayPointsZoneBehaviour* zone1, const WayPointsZoneBehaviour* zone2);
  // One of the start points at random; false when the scene has none.
  bool RandomStartPosition(engine::Vec3& out) const;

  void Awake() override;
  void OnDestroy() override;
  ~RodSceneController() override;

  static void Reflect(engine::TypeBuilder<RodSceneController>& t);

 private:
  WayPointsZoneBehaviour* PickFrom(const std::vector<engine::Handle<WayPointsZoneBehaviour>>& candidates) const;
};

}  // namespace velorin
