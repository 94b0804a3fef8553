/*
 * Slides one transform between two local positions that SetStartConfiguration works out from the
 * authored coordinates. The opening and closing tweens only read those positions, so it has to run
 * before either of them.
 */
#include "game/world/Drawer.h"

#include "engine/core/Transform.h"
#include "engine/navigation/NavMeshCut.h"

namespace velorin {

void Drawer::Initialize() {
  interactableItemName = InteractableItemName::DRAWER;
  if (!navMeshCut) navMeshCut = GetComponent<engine::NavMeshCut>();
  ContainerBehaviour::Initialize();
}

void Drawer::SetStartConfiguration() {
  engine::Transform* t = mTrans.get();
  if (!t) return;
  engine::Vec3 p = t->localPosition();
  // Both ends start as the current local position and differ only along the axis. At (1, 2, 3)
  // with FORWARD, 0.35 and 0, the open end is (1, 2, 0.35) and the closed one (1, 2, 0).
  openedPositionV3_ = closedPositionV3_ = p;
  if (axisType == AxisType::RIGHT) {
    openedPositionV3_.x = openedPosition;
    closedPositionV3_.x = closedPosition;
  } else {
    openedPositionV3_.z = openedPosition;
    closedPositionV3_.z = closedPosition;
  }
  const bool shut = startingState == ContainerState::CLOSED || startingState == ContainerState::CLOSED_WITH_KEY;
  t->SetLocalPosition(shut ? closedPositionV3_ : openedPositionV3_);
  SwitchCut(navMeshCut, !shut);
}

void Drawer::OnAnimateOpen() {
  engine::Tween t = engine::tween::LocalMove(mTrans.get(), openedPositionV3_, openTime);
  EaseOpen(t).OnComplete(FinishCallback());
}

void Drawer::OnAnimateClose() {
  engine::Tween t = engine::tween::LocalMove(mTrans.get(), closedPositionV3_, closeTime);
  EaseClose(t).OnComplete(FinishCallback());
}

float Drawer::AlongAxis() const {
  // Reads transform() rather than `mTrans`, so the authoring aids do not depend on Initialize
  // having cached it.
  engine::Vec3 p = transform()->localPosition();
  return axisType == AxisType::RIGHT ? p.x : p.z;
}

void Drawer::GetOpenedPosition() {
  openedPosition = AlongAxis();
}

void Drawer::GetClosedPosition() {
  closedPosition = AlongAxis();
}

void Drawer::Reflect(engine::TypeBuilder<Drawer>& t) {
  t.Base<ContainerBehaviour>()
      .Field("openedPosition", &Drawer::openedPosition, 0.35f)
      .Field("closedPosition", &Drawer::closedPosition)
      .Field("axisType", &Drawer::axisType)
      .Field("navMeshCut", &Drawer::navMeshCut);
}

}  // namespace velorin
