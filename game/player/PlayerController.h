#pragma once
// The first-person body of the player: a capsule moved by the character
// controller. Every fixed step it turns the movement input (the on-screen
// joystick, or the keyboard axes on the desktop path) into motion through
// two speed curves and falls at a constant speed; every frame it brings the
// camera towards the eyes and drives the head bob, whose step events make footsteps and
// noise for Rod. It owns the standing/crouching posture, hiding, the ladder,
// jump and kart flags, the item in the hand (take, drop with a throw, use,
// carry to the next scene), pushing loose bodies, the waypoint zone the
// player is in, and the player's awareness of being chased (chase music).
//
// One instance lives for the whole run. Each gameplay scene places it and
// calls InitializeOnStartScene; leaving the scene calls OnFinalize.

#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Layers.h"
#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"
#include "engine/motion/AnimationCurve.h"
#include "game/antagonist/ChasedPlayer.h"
#include "game/core/PuzleNames.h"
#include "game/ui/HudPlayer.h"
#include "game/util/ManagerInstance.h"
#include "game/world/PlayerBody.h"

namespace engine {
class CharacterController;
class VehicleController;
}  // namespace engine

namespace velorin {

class HiddingPlaceBehaviour;
class PuzleItemBehaviour;
class WayPointsZoneBehaviour;

class PlayerController : public engine::Component,
                         public ManagerInstance<PlayerController, InstancePolicy::FirstWins>,
                         public PlayerBody,
                         public HudPlayer,
                         public ChasedPlayer {
 public:
  static constexpr float kStandingSpeed = 4.0f;
  static constexpr float kCrouchingSpeed = 1.5f;
  static constexpr float kLadderSpeed = 2.0f;
  static constexpr float kItemToHandTime = 0.25f;
  static constexpr float kCeilingCheckDistance = 1.0f;
  static constexpr float kPostureShift = 0.5f;  // the capsule's one-off move up or down
  static constexpr float kCameraFollow = 0.2f;  // share of the way to the eyes per frame
  static constexpr float kEnemieViewAngle = 60.0f;
  static constexpr float kDropAimDistance = 10.0f;  // aiming at nothing: a point this far ahead
  static constexpr float kDropForceAtNothing = 8.0f;
  static constexpr int kChaseChecksBeforeGivingUp = 10;

  const char* typeName() const override { return "PlayerController"; }

  // Authored.
  engine::Handle<engine::Transform> mainCam;   // follows the eyes; the look rig
  engine::Handle<engine::Transform> childCam;  // its far plane follows the fog
  engine::LayerMask techo = 0;                 // ceilings tested before standing up
  engine::Handle<engine::Transform> eyes;
  engine::Handle<engine::Transform> feetPosition;          // footsteps and their noise
  engine::Handle<engine::Transform> carryingItemPosition;  // the hand
  engine::Handle<engine::GameObject> playerGraphics;
  bool mobileInput = true;  // joystick and drags; false: keyboard and mouse
  float height_standup = 1.2f;
  float height_crawl = 0.4f;
  float height_eyes_standup = 1.1f;
  float height_eyes_crawl = 0.5f;
  float height_feet_standup = -0.6f;
  float height_feet_crawl = -0.15f;
  engine::AnimationCurve velocityByJoystickVertical;    // forward input -> forward speed factor
  engine::AnimationCurve velocityByJoystickHorizontal;  // sideways input -> sideways factor
  engine::AnimationCurve forceByDistance;               // aimed distance (m) -> throw impulse
  float joystickMaxForce = 100.0f;                      // knob offset of full input
  engine::Handle<engine::VehicleController> car;

  // State.
  engine::Handle<engine::CharacterController> controller;
  engine::Handle<HiddingPlaceBehaviour> currentHiddingPlace;
  engine::Handle<PuzleItemBehaviour> currentItem;
  engine::Handle<WayPointsZoneBehaviour> currentZone;
  bool canMove = false;
  bool standup = true;
  bool onLadder = false;
  bool onCar = false;
  bool jumping = false;
  bool isHidden = false;
  bool carryingItem = false;
  bool knowFollowedByEnemie = false;
  std::string lastSurfaceTag;
  float distanceBetweenEyesAndFeet = 0;
  float lastHorizontalPosition = 0, lastVerticalPosition = 0;  // not used
  float lastPersecutionTime = 0;
  PuzleItemName travellingWithItemName = PuzleItemName::NONE;
  float secondsWithoutKnowingEnemieChasing = 0;

  // Game start: head bob on, nothing carried in.
  void InitializeOnStartGame();
  // Re-arms the player in a new scene (after the placement).
  void InitializeOnStartScene();
  // Disarms the player when the scene is left; packs the held item for travel.
  void OnFinalize();

  void SwitchStandUp();
  void UpdateStandUp(bool set);
  bool CanStandup() const;

  void TakeItem(PuzleItemBehaviour* item) override;
  void DropItem();
  void OnUseCurrentItem();
  void SetPuzleItemNameInHand(PuzleItemName name);
  void OnItemArriveToHand();
  void Shoot();
  void StopCar();
  static void SetLayer(int layer, engine::Transform* t);

  // A footstep of the head bob at `speed` (0..1): sound and noise by surface.
  void PlayStepSoundBySurface(float speed) override;
  engine::Vec3 BodyPosition() const override;
  bool IsHolding(const PuzleItemBehaviour* item) const override;
  void LeaveLadder() override { onLadder = false; }
  engine::GameObject* CarriedItemObject() const override;
  bool IsStandingUp() const override { return standup; }
  bool IsHidden() const override { return isHidden; }
  bool IsOnCar() const override { return onCar; }
  // Passed to the interaction and the look rig, wherever they are.
  void OnActionLoaded() override;
  void SetLookRigActive(bool active) override;

  // What Rod sees of the player.
  engine::Vec3 FeetPoint() const override;
  engine::Vec3 EyePoint() const override;
  engine::Vec3 BodyPoint() const override { return BodyPosition(); }
  engine::Vec3 SightPoint() const override;
  bool InKart() const override { return onCar && car; }
  bool KartPoint(engine::Vec3& out) const override;
  float KartSpeed() const override;
  bool ClimbingLadder() const override { return onLadder; }
  bool Hidden() const override { return isHidden; }
  WayPointsZoneBehaviour* Zone() const override { return currentZone.get(); }
  bool KnowsHeIsChased() const override { return knowFollowedByEnemie; }
  void StopChasingMusic() override { OnStopChasingMusic(); }
  bool HidingPlacePoint(engine::Vec3& out) const override;
  void PulledOutOfHiding() override;
  void LookAtRod(const engine::Transform* pose, float seconds) override;
  void KeepLookingAt(const engine::Vec3& point) override;
  void SetOnLadder(bool on) override { onLadder = on; }
  PuzleItemName CarriedItemName() const override;
  AimedSurface LastAimedSurface() const override;

  void OnEnterHiddingPlace(HiddingPlaceBehaviour* place);
  void OnExitHiddingPlace(HiddingPlaceBehaviour* place);

  bool EnemieInFOV() const;
  void CheckEnemieChasing();
  void OnStartChasing();
  void OnFinishChasing();
  void OnStopChasingMusic();

  void OnEnterNewZone(WayPointsZoneBehaviour* zone);

  // Movement input from a script instead of the joystick or keyboard (a
  // bot, a playtest): h and v in -1..1, as the joystick would give them.
  void SetScriptedInput(engine::Vec2 hv) { scriptedInput_ = hv; }
  void ClearScriptedInput() { scriptedInput_.reset(); }
  bool hasScriptedInput() const { return scriptedInput_.has_value(); }

  // The sound group of a footstep on a surface tag; "" for none.
  static const char* StepSoundGroup(const std::string& surfaceTag);
  // The movement speed of the posture in m/s.
  float movementSpeed() const { return movementSpeed_; }

  static void Reflect(engine::TypeBuilder<PlayerController>& t);

  void Awake() override;
  void FixedUpdate() override;
  void LateUpdate() override;
  void OnControllerColliderHit(const engine::ControllerColliderHit& hit) override;
  void OnTriggerEnter(engine::Collider& other) override;
  void OnDestroy() override;
  ~PlayerController() override;

 private:
  engine::Vec2 MovementInput() const;
  void Move(float dt);
  void FollowEyes();
  void SetCapsuleEnabled(bool enabled);
  void HoldInHand(PuzleItemBehaviour* item);
  void ReleaseFromHand(PuzleItemBehaviour* item);
  engine::Routine ItemToHandRoutine();
  engine::Routine UpdateEnemieChasingState();

  float movementSpeed_ = 2.8f;
  float gravity_factor_ = 9.8f;
  float pushItemsFactor_ = 0.1f;
  float pushRodFactor_ = 3.0f;
  bool inert_ = false;  // a second player: the first keeps the run
  std::optional<engine::Vec2> scriptedInput_;
};

void RegisterPlayerTypes(engine::TypeRegistry& types);

}  // namespace velorin
