/*
 * Offers the player an authored passage as an interaction, and gives authors tools to preview its
 * ends. Interact measures which passage starts nearer and gives it, with the action itself, to the
 * AnimationActionHost. OnStartAnimation and OnEndAnimation bracket the playback: they switch the
 * item's availability off and on and report to that same host. CutSceneHelper works from a
 * UseAnimationAction's passages and poses its own object on them. Its Init must come before
 * EndCutScene, which puts back the pose that Init recorded.
 */
#include "game/world/UseAnimationAction.h"

#include <limits>

#include "engine/core/GameObject.h"
#include "game/world/AnimationActionHost.h"
#include "game/world/InteractableItemsManager.h"
#include "game/world/PlayerBody.h"

namespace velorin {
namespace {

constexpr const char* kEditCamera = "PlayerCam";

// Infinity stands for "cannot be measured", so a passage without a start point loses to one that
// has it. If there is no player, both distances are infinite and neither is smaller.
float DistanceToPlayer(const engine::Handle<engine::Transform>& point) {
  if (!PlayerBody::current || !point) return std::numeric_limits<float>::infinity();
  return engine::math::Distance(PlayerBody::current->BodyPosition(), point->position());
}

}  // namespace

// The keys keep their earlier values when the manager or the item's entry is absent. The base runs
// last, so it starts with the keys and the passages' parents already filled in.
void UseAnimationAction::Initialize() {
  if (InteractableItemsManager* items = InteractableItemsManager::instance) {
    if (const InteractableItemData* d = items->GetInteractableItemData(interactableItemName)) {
      nameKey_ = d->nameKey;
      interactionKey_ = d->interactionKey;
      tryInteractionKey_ = d->tryInteractionKey;
    }
  }
  // An authored parent wins; the start point is only the fallback.
  if (!forwardAnimation.parent) forwardAnimation.parent = forwardAnimation.startPoint;
  if (!reverseAnimation.parent) reverseAnimation.parent = reverseAnimation.startPoint;
  InteractableItem::Initialize();
}

std::string UseAnimationAction::localizedName() const {
  return TranslateTerm(nameKey_);
}

std::string UseAnimationAction::localizedInteractionName() const {
  return TranslateTerm(interactionKey_);
}

std::string UseAnimationAction::localizedTryInteractionName() const {
  return TranslateTerm(tryInteractionKey_);
}

// With the player 1.5 from the forward start and 4 from the reverse start, 1.5 < 4 returns the
// forward passage. Without a player the comparison is infinity < infinity, which is false, so the
// reverse passage comes back even if it has no points. The result refers to a member and lives no
// longer than this action.
const AnimationActionData& UseAnimationAction::GetCurrentAnimation() const {
  // A tie takes the reverse passage.
  if (DistanceToPlayer(forwardAnimation.startPoint) < DistanceToPlayer(reverseAnimation.startPoint))
    return forwardAnimation;
  return reverseAnimation;
}

// Changes no state of its own: the item becomes unavailable in OnStartAnimation, not here. Without
// a host the request ends in a warning.
void UseAnimationAction::Interact() {
  LogInfo("Interact with animation action " + gameObject()->name());
  if (AnimationActionHost::current)
    AnimationActionHost::current->OnDoAnimationAction(this, GetCurrentAnimation());
  else
    LogWarning("No hay GamePlayController para la accion " + gameObject()->name());
}

void UseAnimationAction::OnStartAnimation() {
  interactionAvailable = false;
  if (AnimationActionHost::current) AnimationActionHost::current->OnStartAnimationAction(this);
  // Of the two kinds, only the rope passage takes the player off the ladder; a WINDOW_JUMP leaves
  // the ladder state alone.
  if (actionAnimationName == ActionAnimationName::WINDOW_ROPE_TRANSITION && PlayerBody::current)
    PlayerBody::current->LeaveLadder();
}

// Must follow each OnStartAnimation, or the item stays unavailable. It sets availability to true
// whatever the value was before the start.
void UseAnimationAction::OnEndAnimation() {
  interactionAvailable = true;
  if (AnimationActionHost::current) AnimationActionHost::current->OnEndAnimationAction(this);
}

void UseAnimationAction::OnMakeItAvailable() {
  gameObject()->SetActive(true);
  interactionAvailable = true;
}

void UseAnimationAction::SaveCameraAndMoveTo(const engine::Handle<engine::Transform>& point) {
  engine::GameObject* cam = engine::GameObject::Find(kEditCamera);
  if (!cam) {
    LogError("No se ha encontrado la camara PlayerCam");
    return;
  }
  // The pose is saved before the point is looked at. With a null point the camera stays where it
  // is, and restoring it later changes nothing.
  cameraPositionTemp_ = cam->transform()->position();
  cameraEulerTemp_ = cam->transform()->eulerAngles();
  if (point) cam->transform()->SetPositionAndRotation(point->position(), point->rotation());
  LogInfo("Cam ready for edit animation");
}

void UseAnimationAction::SetCameraAtStart() {
  SaveCameraAndMoveTo(forwardAnimation.startPoint);
}

void UseAnimationAction::SetCameraAtEnd() {
  SaveCameraAndMoveTo(forwardAnimation.endPoint);
}

// Needs an earlier SetCameraAtStart or SetCameraAtEnd that found the camera, as the saved position
// and angles are zero until then.
void UseAnimationAction::SetCameraToDefaultPositionAndRotation() {
  engine::GameObject* cam = engine::GameObject::Find(kEditCamera);
  if (!cam) {
    LogError("No se ha encontrado la camara PlayerCam");
    return;
  }
  cam->transform()->SetPosition(cameraPositionTemp_);
  cam->transform()->SetEulerAngles(cameraEulerTemp_);
  LogInfo("The Cam is now as default");
}

// The term keys and the saved camera pose are left out: Initialize looks the keys up, and the pose
// belongs to a preview.
void UseAnimationAction::Reflect(engine::TypeBuilder<UseAnimationAction>& t) {
  t.Base<InteractableItem>()
      .Field("interactableItemName", &UseAnimationAction::interactableItemName)
      .Field("actionAnimationName", &UseAnimationAction::actionAnimationName)
      .Field("forwardAnimation", &UseAnimationAction::forwardAnimation)
      .Field("reverseAnimation", &UseAnimationAction::reverseAnimation);
}

// --- CutSceneHelper ----------------------------------------------------------------

void CutSceneHelper::Init() {
  // Position and angles are recorded in world space, so they still hold once EndCutScene has taken
  // the object out of its parent.
  defaultPosition = transform()->position();
  defaultRotation = transform()->eulerAngles();
  siblingIndex_ = transform()->GetSiblingIndex();
  initialized = true;
}

void CutSceneHelper::StartCutScene() {
  cutSceneStarted = true;
  if (!cutscene) return;
  // Read before the activation below; afterwards the answer would be true every time, and
  // EndCutScene would leave an inactive action switched on.
  cutSceneEnabledOnStart = cutscene->gameObject()->activeSelf();
  cutscene->gameObject()->SetActive(true);
}

void CutSceneHelper::EndCutScene() {
  cutSceneStarted = false;
  // AttachTo may have left the object under a passage's start point. The parent is cleared first
  // because a sibling index counts within the current parent.
  transform()->SetParent(nullptr);
  transform()->SetSiblingIndex(siblingIndex_);
  transform()->SetPosition(defaultPosition);
  transform()->SetEulerAngles(defaultRotation);
  if (cutscene) cutscene->gameObject()->SetActive(cutSceneEnabledOnStart);
}

// Only a missing action clears the four start and end vectors; missing points leave them as they
// were. The reverse setters pass through here too, so they also need both forward points authored.
bool CutSceneHelper::CheckData() {
  if (!cutscene) {
    LogWarning("Debes asignar un componente UseAnimationAction para obtener la informacion");
    startLocalPosition = startLocalForward = endLocalPosition = endLocalForward = engine::Vec3(0);
    return false;
  }
  if (!cutscene->forwardAnimation.startPoint || !cutscene->forwardAnimation.endPoint) {
    LogWarning("Debes asignar una posicion de inicio y final para obtener la información");
    return false;
  }
  return true;
}

// The parent is the passage's start point even when the pose is taken from the end. A passage with
// no end point falls back to the start pose although atEnd is true, and one with no start point
// leaves the object untouched.
void CutSceneHelper::AttachTo(const AnimationActionData& passage, bool atEnd) {
  if (!passage.startPoint) return;
  transform()->SetParent(passage.startPoint.get(), false);
  if (atEnd && passage.endPoint) {
    transform()->SetPositionAndRotation(passage.endPoint->position(), passage.endPoint->rotation());
  } else {
    transform()->SetLocalPosition(engine::Vec3(0));
    transform()->SetLocalRotation(engine::Quat(1, 0, 0, 0));
  }
}

void CutSceneHelper::SetForwardStartPosition() {
  if (CheckData()) AttachTo(cutscene->forwardAnimation, false);
}

void CutSceneHelper::SetForwardEndPosition() {
  if (CheckData()) AttachTo(cutscene->forwardAnimation, true);
}

void CutSceneHelper::SetReverseStartPosition() {
  if (CheckData()) AttachTo(cutscene->reverseAnimation, false);
}

void CutSceneHelper::SetReverseEndPosition() {
  if (CheckData()) AttachTo(cutscene->reverseAnimation, true);
}

void CutSceneHelper::Reflect(engine::TypeBuilder<CutSceneHelper>& t) {
  t.Field("cutscene", &CutSceneHelper::cutscene);
}

// The enum's strings are written out by hand, so a new ActionAnimationName value needs its own
// pair here to be known by name.
void RegisterAnimationActionTypes(engine::TypeRegistry& types) {
  types.RegisterEnum<ActionAnimationName>("ActionAnimationName",
                                          {{"WINDOW_ROPE_TRANSITION", ActionAnimationName::WINDOW_ROPE_TRANSITION},
                                           {"WINDOW_JUMP", ActionAnimationName::WINDOW_JUMP}});
  types.RegisterComponent<UseAnimationAction>("UseAnimationAction");
  types.RegisterComponent<CutSceneHelper>("CutSceneHelper");
}

}  // namespace velorin
