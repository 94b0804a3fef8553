/*
 * Swings two wings from one component and keeps the component on the other wing in step. Open or
 * Close marks this object as the driver through `lastInteracted`; the start, end and finish steps
 * then run on both components, while the tweens run on the driver alone and turn both transforms.
 * OnFinishAction ends the cycle by clearing the mark.
 */
#include "game/world/DoubleDoor.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavMeshCut.h"

namespace velorin {

void DoubleDoor::Initialize() {
  interactableItemName = InteractableItemName::DOOR;
  navMeshCut = GetComponent<engine::NavMeshCut>();
  ContainerBehaviour::Initialize();
}

DoubleDoor* DoubleDoor::Partner() const {
  // Wings are told apart by game object, so it does not matter which one this is: on door1's
  // object the result comes from door2, and the other way round. An unset wing is skipped.
  for (const auto& wing : {door1, door2}) {
    if (!wing || wing->gameObject() == gameObject()) continue;
    return wing->gameObject()->GetComponent<DoubleDoor>();
  }
  return nullptr;
}

void DoubleDoor::Pose(bool open) {
  if (door1) door1->SetLocalEulerAngles(open ? rotationOpenedDoor1 : rotationClosedDoor1);
  if (door2) door2->SetLocalEulerAngles(open ? rotationOpenedDoor2 : rotationClosedDoor2);
}

void DoubleDoor::SetStartConfiguration() {
  Pose(startingState != ContainerState::CLOSED && startingState != ContainerState::CLOSED_WITH_KEY);
  SwitchCut(navMeshCut, startingState != ContainerState::CLOSED);
}

void DoubleDoor::Open() {
  // Must be set before the base runs, since OnStartOpen reads it to decide whether to forward.
  lastInteracted = true;
  ContainerBehaviour::Open();
}

void DoubleDoor::Close() {
  lastInteracted = true;
  ContainerBehaviour::Close();
}

void DoubleDoor::OnStartOpen() {
  if (DoubleDoor* partner = lastInteracted ? Partner() : nullptr) partner->OnStartOpen();
  ContainerBehaviour::OnStartOpen();
}

void DoubleDoor::OnStartClose() {
  if (DoubleDoor* partner = lastInteracted ? Partner() : nullptr) partner->OnStartClose();
  ContainerBehaviour::OnStartClose();
}

void DoubleDoor::OnAnimateOpen() {
  engine::Tween first = engine::tween::LocalRotate(door1.get(), rotationOpenedDoor1, openTime);
  // Only the first tween carries the completion: both last openTime, and a second callback would
  // finish the same movement twice.
  EaseOpen(first).OnComplete(FinishCallback());
  engine::Tween second = engine::tween::LocalRotate(door2.get(), rotationOpenedDoor2, openTime);
  EaseOpen(second);
}

void DoubleDoor::OnAnimateClose() {
  engine::Tween first = engine::tween::LocalRotate(door1.get(), rotationClosedDoor1, closeTime);
  EaseClose(first).OnComplete(FinishCallback());
  engine::Tween second = engine::tween::LocalRotate(door2.get(), rotationClosedDoor2, closeTime);
  EaseClose(second);
}

void DoubleDoor::OnEndOpen() {
  if (DoubleDoor* partner = lastInteracted ? Partner() : nullptr) partner->OnEndOpen();
  ContainerBehaviour::OnEndOpen();
}

void DoubleDoor::OnEndClose() {
  if (DoubleDoor* partner = lastInteracted ? Partner() : nullptr) partner->OnEndClose();
  ContainerBehaviour::OnEndClose();
}

void DoubleDoor::OnFinishAction() {
  ContainerBehaviour::OnFinishAction();
  if (DoubleDoor* partner = lastInteracted ? Partner() : nullptr) partner->OnFinishAction();
  // Cleared last, because the forwarding above still reads it. If it stayed true and the other
  // wing drove next, each would forward to the other without end.
  lastInteracted = false;
}

void DoubleDoor::Reflect(engine::TypeBuilder<DoubleDoor>& t) {
  t.Base<ContainerBehaviour>()
      .Field("door1", &DoubleDoor::door1)
      .Field("rotationOpenedDoor1", &DoubleDoor::rotationOpenedDoor1, engine::Vec3(0, -90, 0))
      .Field("rotationClosedDoor1", &DoubleDoor::rotationClosedDoor1)
      .Field("door2", &DoubleDoor::door2)
      .Field("rotationOpenedDoor2", &DoubleDoor::rotationOpenedDoor2, engine::Vec3(0, 90, 0))
      .Field("rotationClosedDoor2", &DoubleDoor::rotationClosedDoor2);
}

}  // namespace velorin
