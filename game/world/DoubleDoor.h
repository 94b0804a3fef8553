#pragma once
// Two wings that move together. Each wing carries a DoubleDoor naming both
// wings; the one interacted with drives the movement and forwards each step
// to its partner (the DoubleDoor on the other wing), so both play their
// sound, make their noise and keep equal states. The partner's own
// `lastInteracted` stays false, so forwarding never loops.

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"
#include "game/world/ContainerBehaviour.h"

namespace engine {
class NavMeshCut;
}

namespace velorin {

class DoubleDoor : public ContainerBehaviour {
 public:
  const char* typeName() const override { return "DoubleDoor"; }
  bool IsDoubleDoor() const override { return true; }

  engine::Handle<engine::Transform> door1;
  engine::Vec3 rotationOpenedDoor1{0, -90, 0};
  engine::Vec3 rotationClosedDoor1{0};
  engine::Handle<engine::NavMeshCut> navMeshCut;  // always the one on this object
  engine::Handle<engine::Transform> door2;
  engine::Vec3 rotationOpenedDoor2{0, 90, 0};
  engine::Vec3 rotationClosedDoor2{0};
  bool lastInteracted = false;

  void Initialize() override;
  void SetStartConfiguration() override;
  void Open() override;
  void OnStartOpen() override;
  void OnAnimateOpen() override;
  void OnEndOpen() override;
  void Close() override;
  void OnAnimateClose() override;
  void OnStartClose() override;
  void OnEndClose() override;
  void OnFinishAction() override;

  // The DoubleDoor on whichever wing is not this object; null when that
  // wing has none.
  DoubleDoor* Partner() const;

  static void Reflect(engine::TypeBuilder<DoubleDoor>& t);

 protected:
  // Each wing's cut rides it, like a hinged door's: on once the wings rest open.
  engine::Handle<engine::NavMeshCut> MovementCut() const override { return navMeshCut; }

 private:
  void Pose(bool open);
};

}  // namespace velorin
