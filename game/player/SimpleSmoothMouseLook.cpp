/*
 * Turns look input into two target angles, desiredX for yaw and desiredY for pitch, then eases the
 * camera towards them and turns the player's body by the yaw. Hiding, looking at Rod and riding
 * the kart switch canLook off and place the rig directly. The ways back from hiding, the kart and
 * scripted moves read the angles from the rig's new pose, since stale targets would swing the view
 * back to where it was before. The rig is a root object kept across scene loads, and has to be
 * marked so again after hanging under something else.
 */
#include "game/player/SimpleSmoothMouseLook.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/CharacterController.h"
#include "engine/render/Camera.h"
#include "game/antagonist/RodBehaviour.h"
#include "game/core/GameManager.h"
#include "game/player/HiddingPlaceBehaviour.h"
#include "game/player/PlayerController.h"

namespace velorin {
namespace {

constexpr float kTutorialLookDelay = 1.0f;
constexpr int kTargetFrameRate = 60;
// The player rides and leaves the kart this far above its seat.
const engine::Vec3 kKartSeatLift{0, 1, 0};

PlayerController* Player() {
  return PlayerController::instance;
}

// Does nothing when there is no player or the player has no controller yet.
void SetCapsuleEnabled(bool enabled) {
  if (PlayerController* p = Player(); p && p->controller) p->controller->SetEnabled(enabled);
}

engine::Quat YawOnly(float yaw) {
  return engine::math::Euler(0, yaw, 0);
}

}  // namespace

void SimpleSmoothMouseLook::Reflect(engine::TypeBuilder<SimpleSmoothMouseLook>& t) {
  t.Field("sensivityValue", &SimpleSmoothMouseLook::sensivityValue, 15.0f)
      .Field("player", &SimpleSmoothMouseLook::player)
      .Field("camTransform", &SimpleSmoothMouseLook::camTransform)
      .Field("canLook", &SimpleSmoothMouseLook::canLook, true)
      .Field("invertY", &SimpleSmoothMouseLook::invertY, false);
}

void SimpleSmoothMouseLook::Awake() {
  // A second rig leaves before it detaches itself, asks to survive loads or connects to any event.
  if (!ClaimInstance()) {
    LogWarning("Ya existe un SimpleSmoothMouseLook; este se queda inactivo");
    SetEnabled(false);
    return;
  }
  // The rig is authored under the player; it lives on its own root so the
  // body's turn does not turn it twice, and so scripted moves can carry it.
  if (transform()->parent()) transform()->SetParent(nullptr, true);
  engine::GameObject::DontDestroyOnLoad(gameObject());
  // Without a separate camera transform the rig itself is the one that LateUpdate eases.
  if (!camTransform) camTransform = transform();
  // No first-person view over the menu once a game has ended.
  events_.Connect(GameEvents::Of(engine()).returnedToMenu, [this] { gameObject()->SetActive(false); });
}

void SimpleSmoothMouseLook::Start() {
  // Set on the engine's clock, so it applies to the whole game and not just to the look.
  engine().clock().targetFrameRate = kTargetFrameRate;
  engine::Camera* camera = gameObject()->GetComponentInChildren<engine::Camera>(true);
  mCam = camera ? camera->transform() : transform();
  // The sensitivity comes with every change of its setting, the stored one first.
  engine::Handle<SimpleSmoothMouseLook> self(this);
  // The handler holds a handle instead of a bare pointer, so a setting change that arrives after
  // the rig is gone is ignored.
  settings_.Connect([self](const SettingChange& c) {
    if (self && c.Is(SliderType::SENSIBILITY)) self->UpdateSensibility();
  });
}

void SimpleSmoothMouseLook::OnDestroy() {
  // The returnedToMenu handler captures this directly, so it must be disconnected before the
  // object goes away.
  events_.DisconnectAll();
  settings_.Disconnect();
  ReleaseInstance();
}

SimpleSmoothMouseLook::~SimpleSmoothMouseLook() {
  ReleaseInstance();
}

void SimpleSmoothMouseLook::UpdateSensibility() {
  // Without a GameManager the authored sensitivity stays in force.
  if (GameManager::instance) sensivityValue = GameManager::instance->sensibility;
}

engine::Vec3 SimpleSmoothMouseLook::EyePoint() const {
  // With no player or no eyes the rig's own position is the fallback, so callers that move the rig
  // to this point leave it where it is.
  if (PlayerController* p = Player(); p && p->eyes) return p->eyes->position();
  return transform()->position();
}

engine::Vec3 SimpleSmoothMouseLook::EyeForward() const {
  if (PlayerController* p = Player(); p && p->eyes) return p->eyes->forward();
  return transform()->forward();
}

void SimpleSmoothMouseLook::Initialize() {
  transform()->SetPosition(EyePoint());
  transform()->SetForward(EyeForward());
  // Yaw comes from the player while pitch keeps its last value. The camera is then set to both at
  // once, so a scene does not open with an easing turn.
  if (player) desiredX = player->eulerAngles().y;
  if (camTransform) camTransform->SetRotation(engine::math::Euler(desiredY, desiredX, 0));
}

void SimpleSmoothMouseLook::LateUpdate() {
  // With the look off neither camera nor body is written here, which leaves scripted poses
  // untouched.
  if (!canLook) return;
  PlayerController* p = Player();
  engine::Input* input = engine::Input::Of(engine());
  if (p && !p->mobileInput && input)
    DoOrbit({input->GetAxis("Mouse X") * kMouseAxisScale, input->GetAxis("Mouse Y") * kMouseAxisScale}, true);
  // A pad's right stick looks on either path; up looks up, as the mouse does.
  if (p && input) {
    engine::Vec2 stick = input->gamepads().GetStick(engine::GamepadStick::Right);
    if (stick != engine::Vec2(0)) DoOrbit(stick * kStickLookScale, true);
  }
  float dt = engine().clock().deltaTime;
  if (camTransform) {
    engine::Quat target = engine::math::Euler(desiredY, desiredX, 0);
    // The share of the remaining turn grows with the frame time. Capping it at 1 makes a long
    // frame land on the target instead of turning past it.
    camTransform->SetRotation(engine::math::Slerp(camTransform->rotation(), target, std::min(dt * kEaseSpeed, 1.0f)));
  }
  // The body takes the target yaw in full, ahead of the eased camera. Pitch is left out so that
  // looking up or down does not tilt the body.
  if (p) p->transform()->SetRotation(YawOnly(desiredX));
}

void SimpleSmoothMouseLook::DoOrbit(engine::Vec2 delta, bool /*pc*/) {
  // Also guards calls from outside LateUpdate: input given while the look is off is dropped, not
  // saved up for a jump later.
  if (!canLook) return;
  float dt = engine().clock().deltaTime;
  // A delta of 20 at sensitivity 15 in a 0.02 s frame adds 6 degrees. Yaw is not wrapped, as Euler
  // gives the same rotation for angles a full turn apart; pitch is clamped below.
  desiredX += delta.x * sensivityValue * dt;
  float pitch = delta.y * sensivityValue * dt;
  desiredY += invertY ? pitch : -pitch;
  desiredY = std::clamp(desiredY, -kPitchLimit, kPitchLimit);
}

void SimpleSmoothMouseLook::OnStartOrbit(const engine::ui::PointerEventData& /*e*/) {
  draging_ = true;
  // The flag lets the tutorial step fire for the first drag only, after kTutorialLookDelay.
  if (GameManager::instance && GameManager::instance->tutorialEnabled && !lookTutorialDone_) {
    lookTutorialDone_ = true;
    Invoke("OnLookAroundOnTutorial", kTutorialLookDelay, [this] { OnLookAroundOnTutorial(); });
  }
}

void SimpleSmoothMouseLook::OnFinishOrbit(engine::Vec2 /*delta*/) {
  draging_ = false;
}

void SimpleSmoothMouseLook::OnLookAroundOnTutorial() {
  // The tutorial's LOOK_AROUND step is done.
  LogInfo("Tutorial: LOOK_AROUND");
}

void SimpleSmoothMouseLook::OnEnterHiddingPlace(HiddingPlaceBehaviour* place) {
  // Switched off before the check, so the look is locked even when the place has no camPosition.
  canLook = false;
  if (!place || !place->camPosition) {
    LogWarning("Escondite sin camPosition");
    return;
  }
  transform()->SetPosition(place->camPosition->position());
  transform()->SetForward(place->camPosition->forward());
}

void SimpleSmoothMouseLook::OnExitHiddingPlace(HiddingPlaceBehaviour* place) {
  PlayerController* p = Player();
  // The body moves before the rig because EyePoint reads the player's eyes. The view keeps the
  // heading it had inside the hiding place and is levelled.
  if (p && place && place->enemiePositionToDiscover)
    p->transform()->SetPosition(place->enemiePositionToDiscover->position());
  else
    LogWarning("Escondite sin enemiePositionToDiscover");
  transform()->SetPosition(EyePoint());
  desiredX = transform()->eulerAngles().y;
  desiredY = 0;
  canLook = true;
}

void SimpleSmoothMouseLook::OnEndAnimationAction(engine::Transform* t) {
  if (t) {
    transform()->SetPosition(t->position());
    transform()->SetForward(t->forward());
  }
  engine::Vec3 euler = transform()->eulerAngles();
  // Angles are folded around zero because DoOrbit clamps pitch: a slight look up read as 350 would
  // be forced to the downward limit, while -10 stays as it is. A null transform just takes the
  // angles from the current pose.
  desiredX = CheckAngle(euler.y);
  desiredY = CheckAngle(euler.x);
  // The scripted move hung the rig in the scene; it has to survive loads again.
  if (!transform()->parent()) engine::GameObject::DontDestroyOnLoad(gameObject());
}

void SimpleSmoothMouseLook::LookRod() {
  // The look stays off afterwards, even when there is no Rod to turn to. The target angles are not
  // updated here; OnEndAnimationAction can read them back from the rig.
  canLook = false;
  RodBehaviour* rod = RodBehaviour::instance;
  if (!rod || !rod->eyesTrans) return;
  transform()->LookAt(rod->eyesTrans->position());
  if (PlayerController* p = Player()) p->transform()->SetRotation(YawOnly(transform()->eulerAngles().y));
}

void SimpleSmoothMouseLook::StartKart(engine::Transform* car, engine::Transform* playerPosition,
                                      engine::Transform* camPosition) {
  canLook = false;
  if (PlayerController* p = Player()) {
    engine::Transform* body = p->transform();
    if (car) body->SetParent(car, true);
    // The capsule goes off before the body is put on the seat, and LeaveKart turns it on only
    // after the body has been moved off.
    SetCapsuleEnabled(false);
    if (playerPosition) body->SetPosition(playerPosition->position() + kKartSeatLift);
    // No rotation relative to the parent, so the body faces the way the car does and turns with
    // it.
    body->SetLocalRotation(engine::Quat(1, 0, 0, 0));
  }
  if (camPosition) {
    transform()->SetParent(camPosition, true);
    transform()->SetLocalPosition(engine::Vec3(0));
    transform()->SetLocalRotation(engine::Quat(1, 0, 0, 0));
  }
}

void SimpleSmoothMouseLook::LeaveKart(engine::Transform* car, engine::Transform* playerPosition) {
  canLook = true;
  if (PlayerController* p = Player()) {
    p->onCar = false;
    engine::Transform* body = p->transform();
    body->SetParent(nullptr, true);
    if (playerPosition) body->SetPosition(playerPosition->position() + kKartSeatLift);
    SetCapsuleEnabled(true);
    // Detaching from the car leaves the body a root in the scene, so it is marked again to survive
    // loads; the rig gets the same below.
    engine::GameObject::DontDestroyOnLoad(p->gameObject());
  }
  transform()->SetParent(nullptr, true);
  engine::GameObject::DontDestroyOnLoad(gameObject());
  // Needs the body in its final place, since the eyes are read from it. Without a car the rig
  // keeps its present heading.
  transform()->SetPosition(EyePoint());
  if (car) transform()->SetForward(car->forward());
  desiredX = transform()->eulerAngles().y;
  desiredY = 0;
}

float SimpleSmoothMouseLook::CheckAngle(float angle) {
  // Expects 0 to 360 and takes off at most one turn: 350 gives -10, and 180 stays 180.
  return angle > 180.0f ? angle - 360.0f : angle;
}

}  // namespace velorin
