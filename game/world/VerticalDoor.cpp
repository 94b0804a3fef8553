/*
 * Moves a door between its opened and closed local positions with tweens, on top of the state
 * handling in ContainerBehaviour. The base is given the start pose and the two animations through
 * overrides, and each tween reports its end through FinishCallback. A second, optional timer hides
 * or shows an authored object.
 */
#include "game/world/VerticalDoor.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavMeshCut.h"

namespace velorin {

void VerticalDoor::Initialize() {
  interactableItemName = InteractableItemName::DOOR;
  navMeshCut = GetComponent<engine::NavMeshCut>();
  ContainerBehaviour::Initialize();
}

// CLOSED_WITH_KEY counts as shut for the position, yet SwitchCut gets true for it; CLOSED is the
// one start state that passes false.
void VerticalDoor::SetStartConfiguration() {
  const bool shut = startingState == ContainerState::CLOSED || startingState == ContainerState::CLOSED_WITH_KEY;
  if (engine::Transform* t = mTrans.get()) t->SetLocalPosition(shut ? positionClosed : positionOpened);
  SwitchCut(navMeshCut, startingState != ContainerState::CLOSED);
}

void VerticalDoor::Interact() {
  if (state == ContainerState::CLOSED_WITH_KEY)
    engine::tween::ShakePosition(mTrans.get(), kShakeTime, shakeVector, 10, 90, true);
  ContainerBehaviour::Interact();
}

// The hiding runs on its own timer, not on the tween. With openTime 2 and timeToDisable 0.5, the
// object disappears a quarter of the way through the opening time.
void VerticalDoor::OnAnimateOpen() {
  engine::Tween t = engine::tween::LocalMove(mTrans.get(), positionOpened, openTime);
  EaseOpen(t).OnComplete(FinishCallback());
  if (needToDisableDuringAnimation)
    Invoke("DisableDuringAnimation", timeToDisable, [this] { DisableDuringAnimation(); });
}

void VerticalDoor::OnAnimateClose() {
  engine::Tween t = engine::tween::LocalMove(mTrans.get(), positionClosed, closeTime);
  EaseClose(t).OnComplete(FinishCallback());
  if (needToDisableDuringAnimation) Invoke("EnableDuringAnimation", timeToEnable, [this] { EnableDuringAnimation(); });
}

void VerticalDoor::DisableDuringAnimation() {
  if (objectToDisableDuringAnimation) objectToDisableDuringAnimation->SetActive(false);
}

void VerticalDoor::EnableDuringAnimation() {
  if (objectToDisableDuringAnimation) objectToDisableDuringAnimation->SetActive(true);
}

// The defaults given for positionOpened and shakeVector repeat the initialisers in the header, so
// change both together. navMeshCut is not listed because Initialize fetches it from the object.
void VerticalDoor::Reflect(engine::TypeBuilder<VerticalDoor>& t) {
  t.Base<ContainerBehaviour>()
      .Field("positionOpened", &VerticalDoor::positionOpened, engine::Vec3(0, 2.4f, 0))
      .Field("positionClosed", &VerticalDoor::positionClosed)
      .Field("objectToDisableDuringAnimation", &VerticalDoor::objectToDisableDuringAnimation)
      .Field("needToDisableDuringAnimation", &VerticalDoor::needToDisableDuringAnimation)
      .Field("timeToDisable", &VerticalDoor::timeToDisable)
      .Field("timeToEnable", &VerticalDoor::timeToEnable)
      .Field("shakeVector", &VerticalDoor::shakeVector, engine::Vec3(0.05f, 0.05f, 0));
}

}  // namespace velorin
