#pragma once
// A door that slides between two local positions: a garage door, a roller
// shutter. Tried while locked it shakes first. An authored object can be
// hidden while the door stands open (a blocker in the opening).

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"
#include "game/world/ContainerBehaviour.h"

namespace engine {
class NavMeshCut;
}

namespace velorin {

class VerticalDoor : public ContainerBehaviour {
 public:
  static constexpr float kShakeTime = 0.5f;

  const char* typeName() const override { return "VerticalDoor"; }

  engine::Vec3 positionOpened{0, 2.4f, 0};
  engine::Vec3 positionClosed{0};
  engine::Handle<engine::NavMeshCut> navMeshCut;  // always the one on this object
  engine::Handle<engine::GameObject> objectToDisableDuringAnimation;
  bool needToDisableDuringAnimation = false;
  float timeToDisable = 0;
  float timeToEnable = 0;
  engine::Vec3 shakeVector{0.05f, 0.05f, 0};

  void Initialize() override;
  void SetStartConfiguration() override;
  void Interact() override;
  void OnAnimateOpen() override;
  void OnAnimateClose() override;

  void DisableDuringAnimation();
  void EnableDuringAnimation();

  static void Reflect(engine::TypeBuilder<VerticalDoor>& t);

 protected:
  // The cut rides the door out of the doorway: on as it starts, it would
  // shut the doorway while the door is still low in it.
  engine::Handle<engine::NavMeshCut> MovementCut() const override { return navMeshCut; }
};

}  // namespace velorin
