/*
 * Turns one transform between two authored local rotations: it supplies the start pose and the two
 * tweens, and each tween hands control back to the base through FinishCallback when it completes.
 */
#include "game/world/Door.h"

#include "engine/core/Transform.h"
#include "engine/navigation/NavMeshCut.h"

namespace velorin {

void Door::Initialize() {
  if (!navMeshCut) navMeshCut = GetComponent<engine::NavMeshCut>();
  ContainerBehaviour::Initialize();
}

void Door::SetStartConfiguration() {
  engine::Transform* t = mTrans.get();
  const bool closed = startingState == ContainerState::CLOSED || startingState == ContainerState::CLOSED_WITH_KEY;
  if (t) t->SetLocalEulerAngles(closed ? rotationClosed : rotationOpened);
  // CLOSED_WITH_KEY poses the wing shut just as CLOSED does, yet it switches the cut on, as OPENED
  // does; only plain CLOSED starts with it off.
  SwitchCut(navMeshCut, startingState != ContainerState::CLOSED);
}

void Door::OnAnimateOpen() {
  engine::Tween t = engine::tween::LocalRotate(mTrans.get(), rotationOpened, openTime);
  EaseOpen(t).OnComplete(FinishCallback());
}

void Door::OnAnimateClose() {
  engine::Tween t = engine::tween::LocalRotate(mTrans.get(), rotationClosed, closeTime);
  EaseClose(t).OnComplete(FinishCallback());
}

void Door::Reflect(engine::TypeBuilder<Door>& t) {
  t.Base<ContainerBehaviour>()
      .Field("rotationOpened", &Door::rotationOpened, engine::Vec3(0, 90, 0))
      .Field("rotationClosed", &Door::rotationClosed)
      .Field("navMeshCut", &Door::navMeshCut);
}

}  // namespace velorin
