#pragma once
// Everything that opens and closes: doors, double doors, drawers, shutters,
// one-way doors. A small state machine with a lock that the carried key
// opens; each opening and closing plays its sound and makes a noise Rod can
// hear as it starts. The kinds (Door.h, Drawer.h, ...) move their part and
// name their navigation cut; this base owns the states, the lock, the sounds
// and when the cut is switched.
//
// Open and Close run unconditionally (the location controllers use them
// after writing `state`); Interact is the player's and Rod's toggle and
// ignores a container that is still moving.

#include <string>

#include "engine/core/Handle.h"
#include "engine/core/TypeRegistry.h"
#include "engine/motion/AnimationCurve.h"
#include "engine/motion/Ease.h"
#include "engine/motion/Tween.h"
#include "game/antagonist/RodDoor.h"
#include "game/core/PuzleNames.h"
#include "game/world/InteractableItem.h"

namespace engine {
class Collider;
class NavMeshCut;
}  // namespace engine

namespace velorin {

enum class ContainerState : int {
  OPENED = 0,
  CLOSED = 1,
  CLOSED_WITH_KEY = 2,
  CLOSING = 3,
  OPENING = 4,
};

// The local axis a drawer slides along.
enum class AxisType : int { FORWARD = 0, RIGHT = 1 };
// The two container families; nothing depends on it.
enum class ContainerType : int { DOOR = 0, DRAWER = 1 };

std::string_view ToString(ContainerState s);

class ContainerBehaviour : public InteractableItem, public RodDoor {
 public:
  static constexpr float kLockedMessageTime = 10.0f;

  const char* typeName() const override { return "ContainerBehaviour"; }

  // Authored.
  InteractableItemName interactableItemName = InteractableItemName::DOOR;
  ContainerState state = ContainerState::OPENED;
  ContainerState startingState = ContainerState::OPENED;
  float openTime = 0.5f;
  float closeTime = 0.5f;
  engine::Handle<engine::Collider> mCollider;  // the object's own collider when it has one
  bool useDefaultCurve = false;
  engine::AnimationCurve customOpenCurve;
  engine::AnimationCurve customCloseCurve;
  engine::Ease openDefaultCurve = engine::Ease::OutQuad;
  engine::Ease closeDefaultCurve = engine::Ease::OutQuad;
  std::string openSoundClip;
  std::string closeSoundClip;  // the open sound when empty
  bool closeSoundOnFinish = false;
  std::string tryOpenSoundClip;
  PuzleItemName containerKey = PuzleItemName::NONE;
  engine::Handle<engine::GameObject> keyUsedGraphic;  // switched on by the location controllers
  std::string lockedMessageKey;
  float noiseDistance = 2.5f;

  std::string localizedName() const override;
  std::string localizedInteractionName() const override;
  void Interact() override;
  void Initialize() override;

  // In slot order.
  virtual void SetStartConfiguration();
  virtual void OnFinishAction();
  virtual void Open();
  virtual void OnStartOpen();
  virtual void OnAnimateOpen();
  virtual void OnEndOpen();
  virtual void Close();
  virtual void OnAnimateClose();
  virtual void OnStartClose();
  virtual void OnEndClose();

  // Kept for the design's callers; the colliders stay as they are.
  void SetColliders(bool enabled);

  bool moving() const { return state == ContainerState::OPENING || state == ContainerState::CLOSING; }

  // Rod's view of a door: he opens only a closed one, never one locked with a key.
  bool ClosedForRod() const override { return state == ContainerState::CLOSED; }
  bool LockedWithKey() const override { return state == ContainerState::CLOSED_WITH_KEY; }
  void InteractForRod() override { Interact(); }
  engine::Collider* DoorCollider() const override { return mCollider.get(); }

  static void Reflect(engine::TypeBuilder<ContainerBehaviour>& t);

 protected:
  // The open or close ease of this container on `t`.
  engine::Tween& EaseOpen(engine::Tween& t) const;
  engine::Tween& EaseClose(engine::Tween& t) const;
  // The completion of the main tween of a movement.
  std::function<void()> FinishCallback();
  void PlaySound(const std::string& group) const;
  void MakeNoise() const;
  // A kind's navigation cut on or off; a kind without one has nothing to switch.
  static void SwitchCut(const engine::Handle<engine::NavMeshCut>& cut, bool on);
  // The cut a movement switches: off as closing starts, on when opening.
  virtual engine::Handle<engine::NavMeshCut> MovementCut() const { return {}; }
  // When the opening switches the cut on. A part that leaves the way its cut
  // blocks when shut (a wing turning aside, a shutter rising) keeps that way
  // free for the whole movement and cuts only once it rests open; a part
  // that moves into what its cut covers (a drawer sliding out) cuts as it
  // starts, so nobody is sent into its path.
  virtual bool CutsAsOpeningStarts() const { return false; }

 private:
  std::string nameKey_;
  std::string interactionKey_;
};

}  // namespace velorin
