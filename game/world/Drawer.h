#pragma once
// A drawer sliding along one local axis between two authored coordinates.
// Unlike a door, a locked drawer leaves the navigation mesh alone: shut, it
// is inside its furniture.

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"
#include "game/world/ContainerBehaviour.h"

namespace engine {
class NavMeshCut;
}

namespace velorin {

class Drawer : public ContainerBehaviour {
 public:
  const char* typeName() const override { return "Drawer"; }

  float openedPosition = 0.35f;
  float closedPosition = 0;
  AxisType axisType = AxisType::FORWARD;
  engine::Handle<engine::NavMeshCut> navMeshCut;

  void Initialize() override;
  void SetStartConfiguration() override;
  void OnAnimateOpen() override;
  void OnAnimateClose() override;

  // Authoring aids: the current coordinate along the axis becomes the open
  // or the closed one.
  void GetOpenedPosition();
  void GetClosedPosition();

  const engine::Vec3& openedPositionV3() const { return openedPositionV3_; }
  const engine::Vec3& closedPositionV3() const { return closedPositionV3_; }

  static void Reflect(engine::TypeBuilder<Drawer>& t);

 protected:
  // A drawer slides into the space its cut covers: it cuts as it starts.
  engine::Handle<engine::NavMeshCut> MovementCut() const override { return navMeshCut; }
  bool CutsAsOpeningStarts() const override { return true; }

 private:
  float AlongAxis() const;

  engine::Vec3 closedPositionV3_{0};
  engine::Vec3 openedPositionV3_{0};
};

}  // namespace velorin
