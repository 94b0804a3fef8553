#include "game/player/JumpAction.h"

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/motion/Tween.h"
#include "engine/physics/CharacterController.h"
#include "game/player/PlayerController.h"
#include "game/world/InteractableItemsManager.h"

namespace velorin {
namespace {

float DistanceToPlayer(const engine::Transform* point) {
  PlayerController* player = PlayerController::instance;
  if (!point || !player) return 0;
  return engine::math::Distance(point->position(), player->transform()->position());
}

}  // namespace

std::string JumpAction::localizedName() const {
  return TranslateTerm(engine::TermKey(nameKey_));
}

std::string JumpAction::localizedInteractionName() const {
  return TranslateTerm(engine::TermKey(interactionKey_));
}

void JumpAction::Initialize() {
  if (InteractableItemsManager* items = InteractableItemsManager::instance) {
    if (const InteractableItemData* d = items->GetInteractableItemData(interactableItemName)) {
      nameKey_ = d->nameKey.key;
      interactionKey_ = d->interactionKey.key;
    }
  }
  InteractableItem::Initialize();
}

engine::Transform* JumpAction::GetNearestPoint() const {
  return DistanceToPlayer(p1.get()) > DistanceToPlayer(p2.get()) ? p1.get() : p2.get();
}

engine::Transform* JumpAction::GetCurrentPoint() const {
  return DistanceToPlayer(p1.get()) < DistanceToPlayer(p2.get()) ? p1.get() : p2.get();
}

void JumpAction::Interact() {
  if (interacting) return;
  if (!PlayerController::instance || !p1 || !p2) {
    LogWarning(engine::Str("El salto ", gameObject()->name(), " necesita jugador, p1 y p2"));
    return;
  }
  interacting = true;
  StartCoroutine("OnJump", OnJump());
}

engine::Routine JumpAction::OnJump() {
  engine::Handle<PlayerController> player(PlayerController::instance);
  player->jumping = true;
  LogInfo("On Jump Start");
  co_await engine::WaitSeconds{kTakeOffDelay};
  if (!player) co_return;
  engine::Transform* landing = GetNearestPoint();
  engine::Transform* takeOff = GetCurrentPoint();
  engine::Transform* body = player->transform();
  engine::CharacterController* capsule = player->controller.get();
  if (capsule) capsule->SetEnabled(false);

  if (fixHeightToPlayer) {
    for (engine::Transform* point : {p1.get(), p2.get()}) {
      engine::Vec3 p = point->position();
      point->SetPosition({p.x, body->position().y, p.z});
    }
  }
  if (engine::math::Distance(body->position(), takeOff->position()) > kApproachDistance) {
    engine::Vec3 midway = (body->position() + takeOff->position()) * 0.5f;
    co_await engine::tween::Move(body, midway, kApproachTime).SetEase(engine::Ease::Linear);
    if (!player) co_return;
  }

  if (capsule) capsule->height = player->height_crawl;
  co_await engine::tween::Jump(body, landing->position(), jumpHeight, 1, jumpDuration).SetEase(engine::Ease::Linear);
  if (!player) co_return;
  if (capsule) {
    capsule->height = player->height_standup;
    capsule->SetEnabled(true);
  }
  player->jumping = false;
  interacting = false;
}

void JumpAction::Reflect(engine::TypeBuilder<JumpAction>& t) {
  t.Base<InteractableItem>()
      .Field("interactableItemName", &JumpAction::interactableItemName, InteractableItemName::WALL)
      .Field("p1", &JumpAction::p1)
      .Field("p2", &JumpAction::p2)
      .Field("jumpHeight", &JumpAction::jumpHeight, 1.0f)
      .Field("jumpDuration", &JumpAction::jumpDuration, 1.0f)
      .Field("fixHeightToPlayer", &JumpAction::fixHeightToPlayer)
      .Field("distanceForAutoMove", &JumpAction::distanceForAutoMove, 0.5f);
}

}  // namespace velorin
