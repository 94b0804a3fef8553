#pragma once
// A hinged door turning about its own pivot between two local rotations.
// Its navigation cut, which turns with the wing, is on while the door rests
// open or is locked: an open wing stands in the way, and a locked door must
// look shut to Rod's paths. While the wing swings the cut is off: switched on
// as the opening starts it would close the doorway the wing is only leaving.

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"
#include "game/world/ContainerBehaviour.h"

namespace engine {
class NavMeshCut;
}

namespace velorin {

class Door : public ContainerBehaviour {
 public:
  const char* typeName() const override { return "Door"; }

  engine::Vec3 rotationOpened{0, 90, 0};
  engine::Vec3 rotationClosed{0};
  engine::Handle<engine::NavMeshCut> navMeshCut;  // the one on this object when none is authored

  void Initialize() override;
  void SetStartConfiguration() override;
  void OnAnimateOpen() override;
  void OnAnimateClose() override;

  static void Reflect(engine::TypeBuilder<Door>& t);

 protected:
  engine::Handle<engine::NavMeshCut> MovementCut() const override { return navMeshCut; }
};

}  // namespace velorin
