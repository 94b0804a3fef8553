#pragma once
// A hinged door that opens only from the side it opens towards and closes
// by itself: the player must aim at the face whose world normal has the
// authored x; Rod (who opens it without aiming) may pass either way. While
// it stands open a trigger in the doorway holds it open for whoever is in
// it; otherwise it closes a moment after it finished opening. Its own open
// wing, which lies inside that volume, does not count as something left in
// the doorway.
//
// The doorway trigger sits on an object of its own (it must not turn with
// the wing), whose DoorwayTrigger hands its callbacks to the door.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/TypeRegistry.h"
#include "game/world/Door.h"

namespace velorin {

class OneDirectionDoor : public Door {
 public:
  bool IsOneDirectionDoor() const override { return true; }
  static constexpr float kWrongSideMessageTime = 8.0f;
  static constexpr float kCloseAfterPlayer = 0.1f;
  static constexpr float kCloseAfterOthers = 0.3f;
  static constexpr const char* kWrongSideKey = "canenter_direction";

  const char* typeName() const override { return "OneDirectionDoor"; }

  engine::Handle<engine::Collider> automaticCloseTrigger;  // enabled only while the door stands open
  float openDirection = 1;                                 // the world x of the normal of the face that opens it

  void Interact() override;
  void Open() override;
  void OnFinishAction() override;
  void Close() override;

  void CheckAutomaticClose();

  // From the doorway trigger.
  void OnDoorwayEnter(engine::Collider& other);
  void OnDoorwayStay(engine::Collider& other);
  void OnDoorwayExit(engine::Collider& other);

  bool openedByPlayer() const { return openedByPlayer_; }

  static void Reflect(engine::TypeBuilder<OneDirectionDoor>& t);

  void Start() override;

 private:
  void SetTrigger(bool on);
  // The door's own wing or a part of it.
  bool OwnPart(const engine::Collider& c) const;

  bool openedByPlayer_ = false;
};

// The doorway volume of a one-way door: its trigger callbacks go to `door`.
class DoorwayTrigger : public engine::Component {
 public:
  const char* typeName() const override { return "DoorwayTrigger"; }

  engine::Handle<OneDirectionDoor> door;

  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerStay(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;

  static void Reflect(engine::TypeBuilder<DoorwayTrigger>& t);
};

}  // namespace velorin
