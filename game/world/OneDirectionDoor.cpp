#include "game/world/OneDirectionDoor.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "game/core/GameEvents.h"
#include "game/world/PlayerBody.h"

namespace velorin {
namespace {

constexpr const char* kAutomaticClose = "CheckAutomaticClose";

bool IsBody(const engine::Collider& c) {
  return c.CompareTag("Player") || c.CompareTag("Rod");
}

}  // namespace

void OneDirectionDoor::Start() {
  // Shut or moving, nobody holds it open.
  SetTrigger(state == ContainerState::OPENED);
}

bool OneDirectionDoor::OwnPart(const engine::Collider& c) const {
  for (const engine::Transform* t = c.transform(); t; t = t->parent())
    if (t == transform()) return true;
  return false;
}

void OneDirectionDoor::SetTrigger(bool on) {
  if (automaticCloseTrigger) automaticCloseTrigger->SetEnabled(on);
}

void OneDirectionDoor::Interact() {
  if (state != ContainerState::CLOSED) return;
  AimedSurface aimed = PlayerBody::current ? PlayerBody::current->LastAimedSurface() : AimedSurface{};
  if (aimed.object.get() == gameObject()) {
    // Normals of an axis-aligned face come back as exact +-1, but a turned
    // frame gives near values: the side is the sign.
    const bool rightSide = std::signbit(aimed.normal.x) == std::signbit(openDirection) && aimed.normal.x != 0;
    if (!rightSide) {
      GameEvents::Of(engine()).messageRequested.Invoke({kWrongSideKey, kWrongSideMessageTime});
      return;
    }
    openedByPlayer_ = true;
  } else {
    openedByPlayer_ = false;  // Rod, who opens it without aiming
  }
  Open();
}

void OneDirectionDoor::Open() {
  Door::Open();
}

void OneDirectionDoor::OnFinishAction() {
  Door::OnFinishAction();
  if (state != ContainerState::OPENED) return;
  SetTrigger(true);
  Invoke(kAutomaticClose, openedByPlayer_ ? kCloseAfterPlayer : kCloseAfterOthers, [this] { CheckAutomaticClose(); });
}

void OneDirectionDoor::CheckAutomaticClose() {
  Close();
}

void OneDirectionDoor::Close() {
  CancelInvoke(kAutomaticClose);
  SetTrigger(false);
  Door::Close();
}

void OneDirectionDoor::OnDoorwayEnter(engine::Collider& other) {
  if (IsBody(other)) CancelInvoke(kAutomaticClose);
}

void OneDirectionDoor::OnDoorwayStay(engine::Collider& other) {
  // The open wing lies inside the doorway volume: it is no obstacle to itself.
  if (OwnPart(other)) return;
  CancelInvoke(kAutomaticClose);
  // Only a body keeps it open; anything else left in the doorway shuts it.
  if (!IsBody(other) && state == ContainerState::OPENED) Close();
}

void OneDirectionDoor::OnDoorwayExit(engine::Collider& other) {
  if (!IsBody(other)) return;
  CancelInvoke(kAutomaticClose);
  if (state == ContainerState::OPENED) Close();
}

void OneDirectionDoor::Reflect(engine::TypeBuilder<OneDirectionDoor>& t) {
  t.Base<Door>()
      .Field("automaticCloseTrigger", &OneDirectionDoor::automaticCloseTrigger)
      .Field("openDirection", &OneDirectionDoor::openDirection, 1.0f);
}

void DoorwayTrigger::OnTriggerEnter(engine::Collider& other) {
  if (door) door->OnDoorwayEnter(other);
}

void DoorwayTrigger::OnTriggerStay(engine::Collider& other) {
  if (door) door->OnDoorwayStay(other);
}

void DoorwayTrigger::OnTriggerExit(engine::Collider& other) {
  if (door) door->OnDoorwayExit(other);
}

void DoorwayTrigger::Reflect(engine::TypeBuilder<DoorwayTrigger>& t) {
  t.Field("door", &DoorwayTrigger::door);
}

}  // namespace velorin
