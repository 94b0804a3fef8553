#pragma once
// Rod, the antagonist: one path-following agent that survives scene loads.
// His mind is a state machine entered through ChangeState (immediately) or
// by writing `state` with a new destination and letting the next computed
// path run the entry actions (deferred). A decision loop every 0.2 s looks
// for the player (a 10 m sight ray inside a 180 degree cone), chases,
// gives up and attacks; noises come through the event hub into a decaying
// sum that widens his hearing. Every timer is a delayed call on game time
// with an absolute deadline, guarded so that re-entering a state never
// schedules its follow-up twice. His actions (capture, doors, posture,
// hits, the knock-out, animations and sounds) are in RodActions.cpp.
//
// He reaches the player through ChasedPlayer, the scene's controller
// through GameplayHost and doors through RodDoor, never their classes.
// `instance` is null while no Rod exists, and every caller checks it.

#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Layers.h"
#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"
#include "engine/motion/AnimationEventReceiver.h"
#include "engine/navigation/NavAgent.h"
#include "engine/physics/PhysicsTypes.h"
#include "game/antagonist/RodTypes.h"
#include "game/core/GameEvents.h"
#include "game/core/GameTypes.h"
#include "game/util/ManagerInstance.h"

namespace engine {
class Animator;
class CharacterController;
class Collider;
class Rigidbody;
}  // namespace engine

namespace velorin {

class WayPointsZoneBehaviour;
class WaypointBehaviour;
class RodDoor;
class ChasedPlayer;

// A ragdoll bone's body and its rest pose.
struct RagDollItem {
  engine::Handle<engine::Rigidbody> rb;
  engine::Vec3 localpos{0};
  engine::Vec3 localeuler{0};
  bool head = false;
  static void Reflect(engine::TypeBuilder<RagDollItem>& t);
};

class RodBehaviour : public engine::NavAgent,
                     public engine::AnimationEventReceiver,
                     public ManagerInstance<RodBehaviour> {
 public:
  static constexpr float kSightDistance = 10.0f;
  static constexpr float kAttackRayLength = 1.8f;
  static constexpr float kAttackReach = 1.5f;
  static constexpr float kAttackReachKart = 1.7f;
  static constexpr float kEyeSideOffset = 0.15f;
  static constexpr float kCaptureViewMove = 0.35f;
  static constexpr float kKartKnockOutSpeed = 12.0f;
  static constexpr float kKartHurtSpeed = 6.0f;
  static constexpr float kPushVelocity = 0.15f;

  RodBehaviour();
  const char* typeName() const override { return "RodBehaviour"; }

  RodAnimation animState = RodAnimation::NONE;
  StandUpState standupState = StandUpState::STANDUP;
  RodState state = RodState::NONE;
  RodTarget lastTarget = RodTarget::NONE;
  bool onLadder = false;
  engine::Handle<engine::Transform> lastLadder;  // the ladder he is on, told by its trigger
  bool trappedPlayerOnBarrio = false;            // read by the item placement
  std::vector<RagDollItem> ragdollJoints;
  engine::Vec3 targetPosition{0};
  engine::Vec3 lastNoisePosition{0};
  engine::Handle<WayPointsZoneBehaviour> currentZone;
  engine::Handle<engine::Transform> eyesTrans;  // found on the model's "Eye" when not authored
  engine::Handle<engine::Transform> cameraPositionCatchPlayer;
  engine::Handle<engine::Transform> cameraPositionCatchPlayerCrouch;
  engine::Handle<engine::GameObject> freezeParticles;
  engine::Handle<engine::Component> lastDoor;  // a RodDoor
  engine::LayerMask layersToCheckifSeePlayer = engine::kAllLayers;
  engine::LayerMask layersToCheckDoors = engine::kAllLayers;
  float distanceToPlayer = 0;
  float lastTimeSeenPlayer = -20;
  float distanceToSeePlayer = kSightDistance;
  float timeEachIAUpdate = 0.2f;
  float currentNoiseSum = 0;
  float sleepTime = 40;
  float predictionTime = 2;
  bool canSeePlayer = false;
  bool sawPlayerHiding = false;
  bool playerInFov = false;
  bool openingDoor = false;
  bool needChangeState = false;
  bool ghost = false;  // GHOST mode: Rod is blind
  bool logs = false;
  bool canChangeStandupState = false;
  std::string lastSurface;
  engine::Handle<WaypointBehaviour> lastWaypoint;
  std::string lastColliderName;

  // Operations other parts call.
  // Virtual so that tests of the noise sources and of the player can stand in for him.
  virtual void AddNoise(engine::Vec3 position, float distance, const std::string& tag);
  virtual bool PlayerInFOV() const;
  bool CanSeePlayer() const;
  bool CanAttackPlayerDoubleCheck() const;
  virtual void OnSawPlayerHidding();
  virtual void OnPlayerChangedZone(WayPointsZoneBehaviour* zone);
  virtual void OnEnterHiddingPlace();
  void ResetRod();
  void StartRandomWay();
  void StartFollowingLastSeenPosition();
  void ChangeState(RodState newState);
  RodState get_state() const { return state; }
  void set_state(RodState s) { state = s; }

  // The decision loop's one tick.
  void IA();

  // Actions (RodActions.cpp).
  void AttackPlayer();
  void StartFreezeParticles();
  void FinishedFreezingPlayer();
  bool NeedCrawl() const;
  void CheckDoorInFront();
  void OnGetHit(const std::string& tag);
  void OnGetBodyHit();
  void StartRagdoll();
  void RestoreFromDead();
  void UpdateRagDollInfo();
  static void SetPlayerCollisionWithBones(bool collision);
  void SetAnimation(RodAnimation newAnimation, bool forceAnimation = false);
  void PlayStepSound();
  void StopSpeedBoost() { speedBoostEnabled_ = false; }
  void BlockRod();
  // The kart touched him (his capsule or a bone) at `speed`.
  void OnKartContact(float speed);

  // The mode's rules, read from the game manager.
  GameMode mode() const;
  // Whether the player stands in a zone Rod may look into.
  bool PlayerZoneAccessible() const;
  bool freezingPlayer() const { return freezingPlayer_; }
  bool speedBoostEnabled() const { return speedBoostEnabled_; }
  engine::Vec3 EyePoint() const;
  engine::Vec3 EyeForward() const;

  static void Reflect(engine::TypeBuilder<RodBehaviour>& t);

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnControllerColliderHit(const engine::ControllerColliderHit& hit) override;
  void OnTriggerEnter(engine::Collider& other) override;
  void OnDestroy() override;
  ~RodBehaviour() override;

 protected:
  void OnPathComplete(const engine::NavPath& path) override;
  void OnTargetReached() override;
  void FinalizeMovement(const engine::Vec3& nextPosition, const engine::Quat& nextRotation) override;

 private:
  // Follow-ups, scheduled by name.
  void FinishIdle();
  void FinishLookingAround();
  void SnoreSound();
  void FinishSleeping();
  void FinishHit();
  void MoveAfterWaking();
  void Schedule(const std::string& name, float delay, void (RodBehaviour::*fn)());

  engine::Routine DoingIA();
  engine::Routine NoiseRoutine();
  engine::Routine Attacking();
  engine::Routine OpeningDoor();
  engine::Routine FinishRagDoll(float seconds);
  void StartMind();
  // Sight, the chase and the attack of one decision tick; true once he attacks.
  bool Pursue(ChasedPlayer& p);
  void StopDoorOpening();
  // A deferred change: the destination now, the entry actions once its path is computed.
  void GoTo(const engine::Vec3& destination, RodState newState);

  void Voice(const char* group) const;
  float Chance() const;
  void Decision(const std::string& reason) const;
  void Trace(const std::string& line) const;
  void ShowMessage(const char* key, float seconds) const;
  engine::Vec3 TargetPoint() const;
  bool FirstHitIsPlayer(const engine::Vec3& origin, const engine::Vec3& aim, float length,
                        engine::QueryTriggerInteraction triggers) const;
  void SetCapsuleEnabled(bool enabled);
  void SetDoorSolid(RodDoor* door, bool solid);
  RodDoor* door() const;
  void BuildRagdoll();

  engine::Handle<engine::Animator> anim_;
  engine::Handle<engine::CharacterController> body_;
  std::string lastHitTag_;
  std::string lastIdle_ = "idle1";
  bool freezingPlayer_ = false;
  bool speedBoostEnabled_ = false;
  float capsuleRadius_ = 0.3f;
  EventConnections events_;
};

void RegisterRodTypes(engine::TypeRegistry& types);

}  // namespace velorin
