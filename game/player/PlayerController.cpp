#include "game/player/PlayerController.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/motion/Tween.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/VehicleController.h"
#include "game/antagonist/RodBehaviour.h"
#include "game/antagonist/WayPointsZoneBehaviour.h"
#include "game/audio/MusicManager.h"
#include "game/core/GameEvents.h"
#include "game/core/GameManager.h"
#include "game/player/HiddingPlaceBehaviour.h"
#include "game/player/JumpAction.h"
#include "game/player/PlayerHost.h"
#include "game/player/PlayerInteraction.h"
#include "game/player/SimpleSmoothMouseLook.h"
#include "game/ui/GameUIManager.h"
#include "game/ui/Joystick.h"
#include "game/world/CameraMoveAnimation.h"
#include "game/world/InteractableItemsManager.h"
#include "game/world/PuzleItemBehaviour.h"
#include "game/world/TraversalTriggers.h"

namespace velorin {
namespace {

constexpr const char* kItemToHandRoutine = "ItemToHandRoutine";
constexpr const char* kChasingRoutine = "UpdateEnemieChasingState";

int LayerNamed(const char* name) {
  int layer = engine::Layers::NameToLayer(name);
  return layer < 0 ? 0 : layer;
}

engine::Vec3 ClampLength(engine::Vec3 v, float maxLength) {
  float length = glm::length(v);
  return length > maxLength ? v * (maxLength / length) : v;
}

void SetBobbing(bool on) {
  if (CameraMoveAnimation::instance) CameraMoveAnimation::instance->SetAnimationState(on);
}

// The item's colliders and the capsule stop touching for good.
void IgnoreCapsule(PuzleItemBehaviour* item, engine::CharacterController* capsule) {
  if (!capsule) return;
  for (engine::Collider* c : item->gameObject()->GetComponentsInChildren<engine::Collider>(true))
    engine::Physics::IgnoreCollision(*c, *capsule, true);
}

void SetKinematic(PuzleItemBehaviour* item, bool kinematic) {
  if (auto* body = item->GetComponent<engine::Rigidbody>()) body->isKinematic = kinematic;
}

}  // namespace

// --- Creation -------------------------------------------------------------------

void PlayerController::Awake() {
  if (!ClaimInstance()) {
    // The run's player already exists: this copy goes, children unwoken.
    inert_ = true;
    gameObject()->SetActive(false);
    engine::GameObject::Destroy(gameObject());
    return;
  }
  ClaimBody();
  ClaimChasedPlayer();
  ClaimHudPlayer();
  if (!transform()->parent()) engine::GameObject::DontDestroyOnLoad(gameObject());
  controller = GetComponent<engine::CharacterController>();
  if (!controller) LogWarning("El jugador no tiene CharacterController");
  if (eyes) distanceBetweenEyesAndFeet = eyes->position().y - transform()->position().y;
}

void PlayerController::OnDestroy() {
  ReleaseInstance();
  ReleaseBody();
  ReleaseChasedPlayer();
  ReleaseHudPlayer();
}

PlayerController::~PlayerController() {
  ReleaseInstance();
  ReleaseBody();
  ReleaseChasedPlayer();
  ReleaseHudPlayer();
}

engine::Vec3 PlayerController::BodyPosition() const {
  return transform()->position();
}

engine::GameObject* PlayerController::CarriedItemObject() const {
  if (!carryingItem || !currentItem) return nullptr;
  return currentItem->gameObject();
}

void PlayerController::OnActionLoaded() {
  if (PlayerInteraction::instance) PlayerInteraction::instance->OnActionLoaded();
}

void PlayerController::SetLookRigActive(bool active) {
  if (SimpleSmoothMouseLook::instance) SimpleSmoothMouseLook::instance->gameObject()->SetActive(active);
}

bool PlayerController::IsHolding(const PuzleItemBehaviour* item) const {
  return carryingItem && currentItem.get() == item;
}

PuzleItemName PlayerController::CarriedItemName() const {
  const PuzleItemBehaviour* item = currentItem.get();
  return carryingItem && item ? item->itemName : PuzleItemName::NONE;
}

AimedSurface PlayerController::LastAimedSurface() const {
  PlayerInteraction* interaction = PlayerInteraction::instance;
  if (!interaction || !interaction->lastInteractionHit.collider) return {};
  return {interaction->lastInteractionHit.gameObject(), interaction->lastInteractionHit.normal};
}

// --- Scene start and end ------------------------------------------------------------

void PlayerController::InitializeOnStartGame() {
  SetBobbing(true);
  travellingWithItemName = PuzleItemName::NONE;
}

void PlayerController::InitializeOnStartScene() {
  if (auto* interaction = GetComponent<PlayerInteraction>()) interaction->OnStartGameplay();
  SetBobbing(true);
  SetCapsuleEnabled(true);
  canMove = true;
  isHidden = false;
  carryingItem = false;
  onLadder = false;
  onCar = false;
  if (travellingWithItemName != PuzleItemName::NONE) {
    SetPuzleItemNameInHand(travellingWithItemName);
    if (GameUIManager::instance) GameUIManager::instance->CheckMunicion();
  }
  travellingWithItemName = PuzleItemName::NONE;
  UpdateStandUp(true);
}

void PlayerController::OnFinalize() {
  canMove = false;
  isHidden = false;
  knowFollowedByEnemie = false;
  gameObject()->SetActive(false);
  StopAllCoroutines();
  CancelInvoke();
  PuzleItemBehaviour* item = currentItem.get();
  if (carryingItem && item) {
    travellingWithItemName = item->itemName;
    if (PuzleItemData* d = item->data()) d->travellingWithPlayer = true;
    item->gameObject()->SetActive(false);
    if (InteractableItemsManager::instance)
      item->transform()->SetParent(InteractableItemsManager::instance->transform());
    else
      item->transform()->SetParent(nullptr);
    carryingItem = false;
  }
}

// --- Movement ---------------------------------------------------------------------------

engine::Vec2 PlayerController::MovementInput() const {
  if (scriptedInput_) return *scriptedInput_;
  // A pad's left stick walks on either path, as the joystick's knob would.
  if (engine::Input* input = engine::Input::Get()) {
    engine::Vec2 stick = input->gamepads().GetStick(engine::GamepadStick::Left);
    if (stick != engine::Vec2(0)) return stick;
  }
  if (mobileInput) {
    if (!Joystick::instance || joystickMaxForce == 0) return {0, 0};
    engine::Vec2 knob = Joystick::instance->knobPosition();
    return {knob.x / joystickMaxForce, knob.y / joystickMaxForce};
  }
  if (engine::Input* input = engine::Input::Get()) return {input->GetAxis("Horizontal"), input->GetAxis("Vertical")};
  return {0, 0};
}

// The body moves on the fixed step, as physics does, so a path does not
// depend on the frame rate; the camera catches up with the eyes per frame.
void PlayerController::FixedUpdate() {
  if (inert_) return;
  Move(engine::Time::fixedDeltaTime());
}

void PlayerController::LateUpdate() {
  if (inert_) return;
  if (canMove) FollowEyes();
  CheckEnemieChasing();
}

void PlayerController::Move(float dt) {
  if (!canMove) return;
  movementSpeed_ = standup ? kStandingSpeed : kCrouchingSpeed;
  engine::Vec2 input = MovementInput();
  float steering = velocityByJoystickHorizontal.Evaluate(input.x);
  float accel = velocityByJoystickVertical.Evaluate(input.y);
  engine::Transform* body = transform();
  engine::Vec3 move = ClampLength(accel * body->forward() + steering * body->right(), 1.0f);

  engine::CharacterController* capsule = controller.get();
  if (onLadder) {
    movementSpeed_ = kLadderSpeed;
    engine::Transform* rig = SimpleSmoothMouseLook::instance ? SimpleSmoothMouseLook::instance->transform() : body;
    engine::Vec3 climb = ClampLength(steering * body->right() + accel * rig->forward(), 1.0f);
    if (capsule && capsule->isActiveAndEnabled()) capsule->Move(climb * kLadderSpeed * dt);
  } else if (onCar) {
    if (car) car->Move(steering, accel, accel, 0);
  } else if (capsule && capsule->isActiveAndEnabled()) {
    float vertical = jumping ? move.y * movementSpeed_ : -gravity_factor_;
    capsule->Move(engine::Vec3(move.x * movementSpeed_, vertical, move.z * movementSpeed_) * dt);
  }
}

void PlayerController::FollowEyes() {
  if (!isHidden && !onCar && mainCam && eyes) {
    engine::Vec3 from = mainCam->position();
    mainCam->SetPosition(from + (eyes->position() - from) * kCameraFollow);
  }
  if (CameraMoveAnimation::instance)
    CameraMoveAnimation::instance->SetSpeedForAnimator(velocityByJoystickVertical.Evaluate(MovementInput().y));
}

void PlayerController::SetCapsuleEnabled(bool enabled) {
  if (controller) controller->SetEnabled(enabled);
}

// --- Posture ----------------------------------------------------------------------------

void PlayerController::UpdateStandUp(bool set) {
  if (feetPosition) {
    engine::Vec3 p = feetPosition->localPosition();
    p.y = set ? height_feet_standup : height_feet_crawl;
    feetPosition->SetLocalPosition(p);
  }
  if (eyes) {
    engine::Vec3 p = eyes->localPosition();
    p.y = set ? height_eyes_standup : height_eyes_crawl;
    eyes->SetLocalPosition(p);
  }
  if (engine::CharacterController* capsule = controller.get()) {
    capsule->height = set ? height_standup : height_crawl;
    capsule->stepOffset = set ? 0.35f : 0.25f;
    engine::Vec3 shift(0, set ? kPostureShift : -kPostureShift, 0);
    if (capsule->isActiveAndEnabled())
      capsule->Move(shift);
    else
      transform()->SetPosition(transform()->position() + shift);
  }
  standup = set;
}

void PlayerController::SwitchStandUp() {
  if (standup)
    UpdateStandUp(false);
  else if (CanStandup())
    UpdateStandUp(true);
}

bool PlayerController::CanStandup() const {
  return !engine::Physics::Raycast(transform()->position(), engine::math::Up(), kCeilingCheckDistance, techo,
                                   engine::QueryTriggerInteraction::Ignore);
}

// --- Footsteps ---------------------------------------------------------------------------

const char* PlayerController::StepSoundGroup(const std::string& surfaceTag) {
  if (surfaceTag == "HardSurface") return "hardSurface_step";
  if (surfaceTag == "StonesFloor") return "stones_step";
  if (surfaceTag == "Grass") return "grass_step";
  return "";
}

void PlayerController::PlayStepSoundBySurface(float speed) {
  const char* group = StepSoundGroup(lastSurfaceTag);
  if (!*group) return;
  if (!standup) speed *= 0.5f;
  engine::Vec3 at = feetPosition ? feetPosition->position() : transform()->position();
  if (engine::AudioManager::instance) engine::AudioManager::instance->PlaySound3DAtPoint(group, at, speed);
  GameEvents::Of(engine()).noiseMade.Invoke({at, speed, lastSurfaceTag});
}

// --- Contacts and zones --------------------------------------------------------------------

void PlayerController::OnControllerColliderHit(const engine::ControllerColliderHit& hit) {
  if (!hit.gameObject) return;
  engine::Rigidbody* body = hit.rigidbody;
  float feetY = feetPosition ? feetPosition->position().y : transform()->position().y;
  if (body && !body->isKinematic && hit.point.y > feetY) {
    engine::Vec3 push = engine::math::Normalized(transform()->forward());
    if (hit.gameObject->CompareTag("Pushable"))
      body->AddForceAtPosition(push * pushItemsFactor_, hit.point, engine::ForceMode::VelocityChange);
    else if (hit.gameObject->CompareTag("Rod"))
      body->AddForceAtPosition(push * pushRodFactor_, hit.point, engine::ForceMode::VelocityChange);
  }
  if (auto* floor = hit.gameObject->GetComponent<ReachFloorTrigger>()) floor->OnPlayerReached();
  lastSurfaceTag = hit.gameObject->tag();
}

void PlayerController::OnTriggerEnter(engine::Collider& other) {
  if (auto* zone = other.gameObject()->GetComponent<WayPointsZoneBehaviour>()) OnEnterNewZone(zone);
}

void PlayerController::OnEnterNewZone(WayPointsZoneBehaviour* zone) {
  currentZone = zone;
  zone->OnPlayerEntered();
  if (RodBehaviour::instance) RodBehaviour::instance->OnPlayerChangedZone(zone);
}

// --- The hand ------------------------------------------------------------------------------

void PlayerController::SetLayer(int layer, engine::Transform* t) {
  InteractableItemsManager::SetLayer(layer, t);
}

void PlayerController::HoldInHand(PuzleItemBehaviour* item) {
  carryingItem = true;
  currentItem = item;
  SetKinematic(item, true);
  SetLayer(LayerNamed("CarryingItem"), item->transform());
  IgnoreCapsule(item, controller.get());
}

void PlayerController::ReleaseFromHand(PuzleItemBehaviour* item) {
  SetLayer(LayerNamed("Interactable"), item->transform());
  item->transform()->SetParent(nullptr);
  SetKinematic(item, false);
}

void PlayerController::TakeItem(PuzleItemBehaviour* item) {
  if (!item) return;
  DropItem();
  HoldInHand(item);
  StopCoroutine(kItemToHandRoutine);
  StartCoroutine(kItemToHandRoutine, ItemToHandRoutine());
  if (engine::AudioManager::instance) engine::AudioManager::instance->PlaySound2D("grab_item");
  if (PlayerHost::current) PlayerHost::current->OnTakePuzleItem(item);
}

engine::Routine PlayerController::ItemToHandRoutine() {
  engine::Handle<PuzleItemBehaviour> item = currentItem;
  if (!item) co_return;
  if (!carryingItemPosition) {
    OnItemArriveToHand();  // no hand to fly to; it is held all the same
    co_return;
  }
  engine::Vec3 startPosition = item->transform()->position();
  engine::Quat startRotation = item->transform()->rotation();
  float timer = 0;
  while (timer / kItemToHandTime < 1) {
    if (!item) co_return;
    if (!carryingItemPosition) break;
    float t = engine::math::Clamp01(timer / kItemToHandTime);
    engine::Vec3 target = carryingItemPosition->TransformPoint(item->carryingPositionOffset);
    engine::Quat targetRotation = carryingItemPosition->rotation() * engine::math::Euler(item->carryingRotationOffset);
    item->transform()->SetPositionAndRotation(engine::math::Lerp(startPosition, target, t),
                                              engine::math::Slerp(startRotation, targetRotation, t));
    timer += engine::Time::deltaTime();
    co_await engine::NextFrame{};
  }
  OnItemArriveToHand();
}

void PlayerController::OnItemArriveToHand() {
  StopCoroutine(kItemToHandRoutine);
  PuzleItemBehaviour* item = currentItem.get();
  if (!item) return;
  engine::Transform* t = item->transform();
  if (carryingItemPosition) {
    t->SetParent(carryingItemPosition.get(), false);
    t->SetLocalPosition(item->carryingPositionOffset);
    t->SetLocalEulerAngles(item->carryingRotationOffset);
  } else {
    // Carried along where it is, so the drop button still comes and works.
    LogWarning(engine::Str("Falta carryingItemPosition: ", item->gameObject()->name(), " va con el jugador sin mano"));
    t->SetParent(transform(), true);
  }
  GameEvents::Of(engine()).itemTaken.Invoke({item->itemName, item->gameObject()});
}

void PlayerController::DropItem() {
  PuzleItemBehaviour* item = currentItem.get();
  if (!carryingItem || !item) return;
  ReleaseFromHand(item);

  engine::Vec3 itemPosition = item->transform()->position();
  engine::Vec3 aimed = PlayerInteraction::instance ? PlayerInteraction::instance->lastHitPosition : engine::Vec3(0);
  engine::Vec3 direction;
  float magnitude = 0;
  if (aimed == engine::Vec3(0)) {
    engine::Transform* rig = SimpleSmoothMouseLook::instance ? SimpleSmoothMouseLook::instance->transform()
                                                             : (mainCam ? mainCam.get() : transform());
    direction = engine::math::Normalized(rig->position() + rig->forward() * kDropAimDistance - itemPosition);
    magnitude = kDropForceAtNothing;
  } else {
    direction = engine::math::Normalized(aimed - itemPosition);
    magnitude = forceByDistance.Evaluate(engine::math::Distance(aimed, itemPosition));
  }
  if (auto* body = item->GetComponent<engine::Rigidbody>()) {
    body->AddForce(direction * magnitude * item->forceMultiplier, engine::ForceMode::Impulse);
    GameEvents::Of(engine()).itemThrown.Invoke({item->itemName, item->gameObject()});
  }

  item->OnDropItem();
  if (PlayerHost::current) PlayerHost::current->OnDropPuzleItem(item);
  carryingItem = false;
  currentItem = nullptr;
  StopCoroutine(kItemToHandRoutine);
}

void PlayerController::OnUseCurrentItem() {
  PuzleItemBehaviour* item = currentItem.get();
  // A puzzle may complete with nothing in the hand; there is nothing to use up then.
  if (!carryingItem || !item) return;
  if (InteractableItemsManager::instance) InteractableItemsManager::instance->OnUseItem(item);
  item->OnUse();
  PuzleItemData* d = item->data();
  const bool consumed = d && d->disableOnUse;
  if (consumed) {
    ReleaseFromHand(item);
    carryingItem = false;
    currentItem = nullptr;
    StopCoroutine(kItemToHandRoutine);
  }
  GameEvents::Of(engine()).itemUsed.Invoke({item->itemName, item->gameObject(), consumed});
}

void PlayerController::SetPuzleItemNameInHand(PuzleItemName name) {
  InteractableItemsManager* items = InteractableItemsManager::instance;
  PuzleItemBehaviour* item = items ? items->GetPuzleItem(name) : nullptr;
  if (!item) {
    LogWarning(engine::Str("No existe el item ", ToString(name), " para ponerlo en la mano"));
    return;
  }
  item->gameObject()->SetActive(true);
  HoldInHand(item);
  if (PuzleItemData* d = item->data()) {
    d->travellingWithPlayer = false;
    GameScene scene = GameManager::instance ? GameManager::instance->CurrentScene() : GameScene::MENU;
    d->tempLocation = PuzleItemTempLocation(scene, item->transform()->position(), item->transform()->eulerAngles());
  }
  OnItemArriveToHand();
}

void PlayerController::Shoot() {
  // The slingshot and the paint gun fire when they are in the hand; neither
  // exists yet, so a held item has nothing to fire.
}

void PlayerController::StopCar() {
  if (car) car->Move(0, 0, 0, 0);
}

// --- Hiding -------------------------------------------------------------------------------

void PlayerController::OnEnterHiddingPlace(HiddingPlaceBehaviour* place) {
  currentHiddingPlace = place;
  canMove = false;
  isHidden = true;
  if (PlayerHost::current) PlayerHost::current->OnPlayerHide();
  SetBobbing(false);
  if (RodBehaviour* rod = RodBehaviour::instance) {
    if (rod->PlayerInFOV() && rod->canSeePlayer)
      rod->OnSawPlayerHidding();
    else
      rod->sawPlayerHiding = false;
  }
  SetCapsuleEnabled(false);
  if (SimpleSmoothMouseLook::instance) SimpleSmoothMouseLook::instance->OnEnterHiddingPlace(place);
  if (Joystick::instance) Joystick::instance->Reset();
}

void PlayerController::OnExitHiddingPlace(HiddingPlaceBehaviour* place) {
  if (SimpleSmoothMouseLook::instance) SimpleSmoothMouseLook::instance->OnExitHiddingPlace(place);
  isHidden = false;
  canMove = true;
  SetCapsuleEnabled(true);
  if (RodBehaviour::instance) RodBehaviour::instance->sawPlayerHiding = false;
  if (PlayerHost::current) PlayerHost::current->OnPlayerUnHide();
  SetBobbing(true);
  if (Joystick::instance) Joystick::instance->Reset();
}

// --- Chase awareness ------------------------------------------------------------------------

bool PlayerController::EnemieInFOV() const {
  RodBehaviour* rod = RodBehaviour::instance;
  if (!rod || rod->ghost || !rod->eyesTrans || !eyes) return false;
  engine::Vec3 toRod = rod->eyesTrans->position() - eyes->position();
  return engine::math::Angle(toRod, eyes->forward()) <= kEnemieViewAngle;
}

void PlayerController::CheckEnemieChasing() {
  RodBehaviour* rod = RodBehaviour::instance;
  if (knowFollowedByEnemie || !rod || !rod->canSeePlayer || !EnemieInFOV()) return;
  if (rod->state != RodState::FOLLOWING_PLAYER) return;
  secondsWithoutKnowingEnemieChasing = 0;
  OnStartChasing();
  StartCoroutine(kChasingRoutine, UpdateEnemieChasingState());
}

void PlayerController::OnStartChasing() {
  knowFollowedByEnemie = true;
  lastPersecutionTime = float(engine::Time::time());
  if (MusicManager::instance) MusicManager::instance->OnStartChaseMusic();
}

engine::Routine PlayerController::UpdateEnemieChasingState() {
  while (true) {
    co_await engine::WaitSeconds{1.0f};
    RodBehaviour* rod = RodBehaviour::instance;
    if (rod && EnemieInFOV() && rod->canSeePlayer) {
      if (rod->state == RodState::FOLLOWING_PLAYER) {
        secondsWithoutKnowingEnemieChasing = 0;
      } else {
        OnFinishChasing();
        co_return;
      }
    } else {
      secondsWithoutKnowingEnemieChasing += 1;
      if (secondsWithoutKnowingEnemieChasing > kChaseChecksBeforeGivingUp) {
        OnFinishChasing();
        co_return;
      }
    }
  }
}

void PlayerController::OnFinishChasing() {
  if (MusicManager::instance) MusicManager::instance->OnFinishChaseMusic();
  secondsWithoutKnowingEnemieChasing = 0;
  StopCoroutine(kChasingRoutine);
  knowFollowedByEnemie = false;
}

void PlayerController::OnStopChasingMusic() {
  secondsWithoutKnowingEnemieChasing = 0;
  StopCoroutine(kChasingRoutine);
  if (MusicManager::instance) MusicManager::instance->OnStopChaseMusic();
  knowFollowedByEnemie = false;
}

// --- As Rod sees him ---------------------------------------------------------------------------

engine::Vec3 PlayerController::FeetPoint() const {
  return feetPosition ? feetPosition->position() : transform()->position();
}

engine::Vec3 PlayerController::EyePoint() const {
  return eyes ? eyes->position() : transform()->position();
}

engine::Vec3 PlayerController::SightPoint() const {
  // The centre of the capsule's upper cap: the eyes stand above the capsule.
  if (!controller) return EyePoint();
  const float up = std::max(0.0f, controller->height * 0.5f - controller->radius);
  return transform()->position() + controller->center + engine::Vec3(0, up, 0);
}

bool PlayerController::KartPoint(engine::Vec3& out) const {
  if (!car) return false;
  out = car->transform()->position();
  return true;
}

float PlayerController::KartSpeed() const {
  return car ? car->currentSpeed() : 0.0f;
}

bool PlayerController::HidingPlacePoint(engine::Vec3& out) const {
  const HiddingPlaceBehaviour* place = currentHiddingPlace.get();
  if (!place || !place->enemiePositionToDiscover) return false;
  out = place->enemiePositionToDiscover->position();
  return true;
}

void PlayerController::PulledOutOfHiding() {
  HiddingPlaceBehaviour* place = currentHiddingPlace.get();
  if (!isHidden || !place) return;
  if (place->isHiddenHere) {
    if (place->enemiePositionToDiscover) transform()->SetPosition(place->enemiePositionToDiscover->position());
    if (mainCam && eyes) mainCam->SetPosition(eyes->position());
  }
  place->isHiddenHere = false;
  currentHiddingPlace = {};
}

void PlayerController::LookAtRod(const engine::Transform* pose, float seconds) {
  SimpleSmoothMouseLook* look = SimpleSmoothMouseLook::instance;
  if (!look) return;
  look->LookRod();
  if (pose) engine::tween::Move(look->transform(), pose->position(), seconds);
}

void PlayerController::KeepLookingAt(const engine::Vec3& point) {
  if (SimpleSmoothMouseLook* look = SimpleSmoothMouseLook::instance) look->transform()->LookAt(point);
}

// --- Registration -----------------------------------------------------------------------------

void PlayerController::Reflect(engine::TypeBuilder<PlayerController>& t) {
  t.Field("mainCam", &PlayerController::mainCam)
      .Field("childCam", &PlayerController::childCam)
      .Field("techo", &PlayerController::techo)
      .Field("eyes", &PlayerController::eyes)
      .Field("feetPosition", &PlayerController::feetPosition)
      .Field("carryingItemPosition", &PlayerController::carryingItemPosition)
      .Field("playerGraphics", &PlayerController::playerGraphics)
      .Field("mobileInput", &PlayerController::mobileInput, true)
      .Field("height_standup", &PlayerController::height_standup, 1.2f)
      .Field("height_crawl", &PlayerController::height_crawl, 0.4f)
      .Field("height_eyes_standup", &PlayerController::height_eyes_standup, 1.1f)
      .Field("height_eyes_crawl", &PlayerController::height_eyes_crawl, 0.5f)
      .Field("height_feet_standup", &PlayerController::height_feet_standup, -0.6f)
      .Field("height_feet_crawl", &PlayerController::height_feet_crawl, -0.15f)
      .Field("velocityByJoystickVertical", &PlayerController::velocityByJoystickVertical)
      .Field("velocityByJoystickHorizontal", &PlayerController::velocityByJoystickHorizontal)
      .Field("forceByDistance", &PlayerController::forceByDistance)
      .Field("joystickMaxForce", &PlayerController::joystickMaxForce, 100.0f)
      .Field("car", &PlayerController::car);
}

void RegisterPlayerTypes(engine::TypeRegistry& types) {
  types.RegisterComponent<PlayerController>("PlayerController");
  types.RegisterComponent<HiddingPlaceBehaviour>("HiddingPlaceBehaviour");
  types.RegisterComponent<JumpAction>("JumpAction");
}

}  // namespace velorin
