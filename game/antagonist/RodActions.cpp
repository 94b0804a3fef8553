// What Rod does once his mind has decided: the capture, doors in his way,
// crouching under low things, hits and the knock-out, his animations with
// the speeds and capsules they set, his footsteps and pushing loose bodies.

#include <cmath>
#include <string>

#include "engine/audio/AudioManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/model/ModelRenderer.h"
#include "engine/motion/Animator.h"
#include "engine/motion/Tween.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/ConeTwistJoint.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/ParticleEmitter.h"
#include "game/antagonist/ChasedPlayer.h"
#include "game/antagonist/RodAnimationTable.h"
#include "game/antagonist/RodBehaviour.h"
#include "game/antagonist/RodBoneBehaviour.h"
#include "game/antagonist/RodDoor.h"
#include "game/antagonist/RodSceneController.h"
#include "game/core/GameManager.h"
#include "game/core/GameplayHost.h"

namespace velorin {

namespace {
// Seconds of an unhurried opening: 0.3 standing and 0.5 reaching pass before the door moves, then
// 0.3 more before he walks, 1.1 in all.
constexpr float kDoorIdlePause = 0.3f;
constexpr float kDoorHandPause = 0.5f;
constexpr float kDoorThroughPause = 0.3f;
constexpr float kDoorCloseBehind = 1.0f;
constexpr float kDoorClearance = 0.5f;  // how far past the doorway he is before the second counts
// Upper limit in seconds on the wait for him to get through, so that a blocked Rod does not keep
// the routine waiting for good.
constexpr double kDoorPassLimit = 10.0;
constexpr float kDoorRayHeight = 0.6f;
constexpr float kDoorRayLength = 0.8f;
constexpr float kRecoveryRayLength = 1.0f;

// The bones of the knock-out, each with the one it hangs from (the first is the root).
struct RagdollBone {
  const char* name;
  const char* parent;
  float radius;
  // Height of the bone's capsule. The head gets a sphere and uses only the radius.
  float length;
};
// A limp limb loses most of its spin within a second, and the slow creep of a
// body lying in a heap counts as rest, so he settles and sleeps.
constexpr float kRagdollAngularDrag = 2.0f;
constexpr float kRagdollSleepSpeed = 1.6f;
constexpr float kRagdollSleepAngularSpeed = 2.5f;
// Parents must stand before their children: BuildRagdoll joins a bone to the Rigidbody its parent
// received in an earlier row. The hips stay first because RestoreFromDead takes the first entry as
// the place where he lies.
constexpr RagdollBone kRagdollBones[] = {
    {"Hips", nullptr, 0.2f, 0.3f},
    {"Spine", "Hips", 0.2f, 0.3f},
    {"Chest", "Spine", 0.22f, 0.35f},
    {"Head", "Chest", 0.13f, 0.3f},
    {"UpperArm.L", "Chest", 0.08f, 0.3f},
    {"UpperArm.R", "Chest", 0.08f, 0.3f},
    {"Forearm.L", "UpperArm.L", 0.07f, 0.3f},
    {"Forearm.R", "UpperArm.R", 0.07f, 0.3f},
    {"Thigh.L", "Hips", 0.1f, 0.45f},
    {"Thigh.R", "Hips", 0.1f, 0.45f},
    {"Shin.L", "Thigh.L", 0.08f, 0.45f},
    {"Shin.R", "Thigh.R", 0.08f, 0.45f},
};
}  // namespace

// --- Capture ----------------------------------------------------------------------------------

void RodBehaviour::AttackPlayer() {
  // Refused while he climbs or crosses an off-mesh link, and when a capture or knock-out is
  // already under way. The old coroutines and timers are stopped before Attacking starts, since
  // stopping them afterwards would end the capture too.
  if (state == RodState::ATTACK || state == RodState::DEAD || onLadder || traversingOffMeshLink()) return;
  state = RodState::ATTACK;
  StopAllCoroutines();
  CancelInvoke();
  if (GameManager::instance && GameManager::instance->CurrentScene() == GameScene::BARRIO) trappedPlayerOnBarrio = true;
  if (ChasedPlayer* p = ChasedPlayer::current) p->StopChasingMusic();
  if (GameplayHost* host = GameplayHost::current) host->OnStartGetAttacked();
  Decision("captures the player");
  StartCoroutine("Attacking", Attacking());
}

// Goes through AttackPlayer, so the same refusals hold here.
void RodBehaviour::OnEnterHiddingPlace() {
  AttackPlayer();
}

// Runs the capture from the turn towards the player to the end of the freezing. It does not end by
// its own clock: it waits for FinishedFreezingPlayer to clear freezingPlayer_, and only then
// switches the particles off.
engine::Routine RodBehaviour::Attacking() {
  canMove = false;
  ChasedPlayer* p = ChasedPlayer::current;
  // Comes before BodyPoint is read, so Rod turns to where the player stands after being pulled out
  // and not to the hiding place.
  if (p && p->Hidden()) p->PulledOutOfHiding();
  if (p) {
    engine::Vec3 at = p->BodyPoint();
    // The target is brought to Rod's own height, so he turns without tilting. The length test
    // below skips a player at the same spot, where there is no direction to look in.
    at.y = transform()->position().y;
    if (glm::length(at - transform()->position()) > 1e-3f) transform()->LookAt(at);
  }
  const engine::Transform* pose =
      standupState == StandUpState::CROUCH ? cameraPositionCatchPlayerCrouch.get() : cameraPositionCatchPlayer.get();
  if (p) p->LookAtRod(pose, kCaptureViewMove);
  SetAnimation(RodAnimation::ATTACK);
  freezingPlayer_ = true;
  while (freezingPlayer_) {
    co_await engine::NextFrame{};
    // The player is fetched again each frame because the slot can be emptied while the routine
    // sleeps.
    if (ChasedPlayer* q = ChasedPlayer::current) q->KeepLookingAt(EyePoint());
  }
  if (freezeParticles) freezeParticles->SetActive(false);
}

// The bus is stopped before the attack voice starts, so the voice does not play over what was
// sounding there. The effect object is made active before its emitter is told to play.
void RodBehaviour::StartFreezeParticles() {
  if (auto* audio = engine::AudioManager::instance) {
    audio->StopBus("ROD");
    Voice("attack");
  }
  if (engine::GameObject* fx = freezeParticles.get()) {
    fx->SetActive(true);
    if (auto* emitter = fx->GetComponent<engine::ParticleEmitter>()) emitter->Play();
  }
}

// The flag lets only the first call of a capture through, so the host hears of the catch once.
// Clearing it also releases the loop in Attacking.
void RodBehaviour::FinishedFreezingPlayer() {
  if (!freezingPlayer_) return;
  freezingPlayer_ = false;
  if (GameplayHost* host = GameplayHost::current) host->OnGetCatched();
}

void RodBehaviour::BlockRod() {
  StopAllCoroutines();
  state = RodState::NONE;
  canMove = false;
}

// --- Posture ----------------------------------------------------------------------------------

bool RodBehaviour::NeedCrawl() const {
  // Answers two questions by posture. Crouched, it asks whether something within 1.5 above him
  // keeps him down. Standing, it looks for an obstacle at eye height with open space under it: a
  // low beam stops the upper ray but not the lower one and gives true, while a wall stops both and
  // gives false. Triggers count as obstacles in both cases.
  const auto triggers = engine::QueryTriggerInteraction::Collide;
  if (standupState == StandUpState::CROUCH)
    return engine::Physics::Raycast(transform()->position(), transform()->up(), 1.5f, layersToCheckDoors, triggers);
  engine::Vec3 eye = EyePoint();
  engine::Vec3 ahead = transform()->position() + transform()->forward();
  // Keeps the ray level, whatever the height difference between his eyes and his origin.
  ahead.y = eye.y;
  engine::Vec3 dir = ahead - eye;
  if (glm::length(dir) < 1e-5f) return false;
  dir = engine::math::Normalized(dir);
  engine::RaycastHit hit;
  if (!engine::Physics::Raycast(eye, dir, hit, 0.8f, layersToCheckDoors, triggers)) return false;
  // Doors are opened by CheckDoorInFront, not crawled under.
  if (hit.gameObject() && hit.gameObject()->CompareTag("Door")) return false;
  engine::Vec3 low = feetPosition() + engine::Vec3(0, 0.4f, 0);
  return !engine::Physics::Raycast(low, dir, 1.2f, layersToCheckDoors, triggers);
}

// --- Doors ------------------------------------------------------------------------------------

namespace {
// A kit door's collider sits on a node every door shares ("Wing"): the log
// names it by its path below the scene's root, so the door can be told.
std::string DoorName(const engine::GameObject& o) {
  // Climbs until a transform has no parent and leaves that one out. For Scene/House/Door/Wing the
  // result is "House/Door/Wing".
  std::string name = o.name();
  for (const engine::Transform* t = o.transform()->parent(); t && t->parent(); t = t->parent())
    name = t->gameObject()->name() + "/" + name;
  return name;
}
}  // namespace

// Casts the stored component back to the door interface on each call. Callers must allow for null,
// and ask again after a wait instead of keeping the pointer.
RodDoor* RodBehaviour::door() const {
  return lastDoor ? dynamic_cast<RodDoor*>(lastDoor.get()) : nullptr;
}

// Two settings change together: the collider's trigger flag and the ignored pair of door and Rod's
// body. Whoever makes a door passable has to make it solid again. A missing door or collider is
// simply passed over.
void RodBehaviour::SetDoorSolid(RodDoor* d, bool solid) {
  if (!d) return;
  engine::Collider* c = d->DoorCollider();
  if (!c) return;
  c->isTrigger = !solid;
  if (body_) engine::Physics::IgnoreCollision(*c, *body_, !solid);
}

// Does the clean-up the routine would have done itself: a routine stopped halfway never reaches
// the lines that make the door solid again.
void RodBehaviour::StopDoorOpening() {
  openingDoor = false;
  SetDoorSolid(door(), true);
  StopCoroutine("OpeningDoor");
}

// Casts a short level ray from 0.6 above his feet towards the point he is steering to, so a door
// beside his path is not opened. Triggers are included, because SetDoorSolid turns a passable door
// into one.
void RodBehaviour::CheckDoorInFront() {
  if (openingDoor) return;
  engine::Vec3 from = feetPosition() + engine::Vec3(0, kDoorRayHeight, 0);
  engine::Vec3 to = steeringTarget();
  to.y = from.y;
  engine::Vec3 dir = to - from;
  // At the steering point itself there is no direction to cast in, and normalizing would divide by
  // zero.
  if (glm::length(dir) < 1e-4f) return;
  engine::RaycastHit hit;
  if (!engine::Physics::Raycast(from, engine::math::Normalized(dir), hit, kDoorRayLength, layersToCheckDoors,
                                engine::QueryTriggerInteraction::Collide))
    return;
  engine::GameObject* o = hit.gameObject();
  if (!o || !o->CompareTag("Door")) return;
  // The door's behaviour may sit on the collider's object or above it.
  RodDoor* d = o->GetComponent<RodDoor>();
  if (!d) d = o->GetComponentInParent<RodDoor>();
  // An open door needs nothing from him, so he walks on.
  if (!d || !d->ClosedForRod()) return;
  // The handle stores an engine component, and door() casts it back.
  lastDoor = dynamic_cast<engine::Component*>(d);
  // Set before the routine starts, so further calls return at the top while the door is being
  // dealt with.
  openingDoor = true;
  Decision("opens a door: " + DoorName(*o));
  StartCoroutine("OpeningDoor", OpeningDoor());
}

// Opens the door in lastDoor, with or without the hand animation, and closes it behind him only if
// he is wandering. In the other states the door is left open and made solid again at once.
engine::Routine RodBehaviour::OpeningDoor() {
  RodDoor* d = door();
  if (!d) co_return;
  // Copied before the door is used, so the later test for having passed compares with a fixed
  // point.
  const engine::Vec3 doorway = d->DoorCollider() ? d->DoorCollider()->transform()->position() : feetPosition();
  // He takes his time only when the player has been out of sight for over a second. Last seen at
  // 20.0, a door met at 20.6 is opened without a pause, one met at 21.5 with the full animation.
  // One-direction doors skip the animation in any case.
  const bool animated = float(engine::Time::time()) - lastTimeSeenPlayer > 1.0f && !d->IsOneDirectionDoor();
  if (animated) {
    canMove = false;
    SetAnimation(RodAnimation::IDLE);
    co_await engine::WaitSeconds{kDoorIdlePause};
    SetAnimation(RodAnimation::OPENING);
    co_await engine::WaitSeconds{kDoorHandPause};
  }
  if (!(d = door())) co_return;
  // Made passable before it is used, so the moving door does not collide with him.
  SetDoorSolid(d, false);
  d->InteractForRod();
  if (animated) co_await engine::WaitSeconds{kDoorThroughPause};
  canMove = true;
  openingDoor = false;
  // His state may have changed during the waits, so the animation to go on with is chosen from the
  // state he is in now.
  const bool pursuing = state == RodState::FOLLOWING_PLAYER || state == RodState::FOLLOWING_LAST_SEEN_POSITION ||
                        state == RodState::FOLLOWING_LAST_HEARD_POSITION;
  SetAnimation(pursuing ? rod::ChaseAnimation(mode()) : RodAnimation::WALK);
  if (state != RodState::RANDOM_WAY) {
    SetDoorSolid(door(), true);
    co_return;
  }
  // Closed behind him, not on him: first he gets through the doorway.
  const double giveUp = engine::Time::time() + kDoorPassLimit;
  while (engine::Time::time() < giveUp && state == RodState::RANDOM_WAY) {
    // Points from him back to the doorway, level. Its dot product with his forward direction is
    // negative once the doorway lies behind: 0.3 behind gives -0.3 and he walks on, 0.6 behind
    // gives -0.6, which is past the clearance of 0.5, and the loop ends.
    engine::Vec3 back = doorway - feetPosition();
    back.y = 0;
    if (glm::dot(back, transform()->forward()) < -kDoorClearance) break;
    co_await engine::NextFrame{};
  }
  if (state != RodState::RANDOM_WAY) {  // off after the player: the door stays open
    SetDoorSolid(door(), true);
    co_return;
  }
  co_await engine::WaitSeconds{kDoorCloseBehind};
  // Asked for again, since the door may have gone during the wait.
  if (RodDoor* behind = door()) {
    behind->InteractForRod();
    SetDoorSolid(behind, true);
    Decision("closes the door behind him");
  }
}

// --- Hits -------------------------------------------------------------------------------------

void RodBehaviour::OnGetHit(const std::string& tag) {
  // Each accepted hit stops his current voice, cries out and records the tag; what follows depends
  // on posture and state. Crouched or capturing, he does nothing more. Asleep, he wakes. Otherwise
  // he goes into the HIT state, unless he is on a ladder or an off-mesh link.
  if (state == RodState::DEAD || state == RodState::HIT) return;
  if (auto* audio = engine::AudioManager::instance) audio->StopBus("ROD");
  Voice("rod_pain");
  lastHitTag_ = tag;
  if (standupState == StandUpState::CROUCH) return;
  switch (state) {
    case RodState::ATTACK:
    case RodState::DEAD: return;
    case RodState::SLEEP:
      lastTarget = RodTarget::NOISE;
      // FinishSleeping is called directly below, so its own timer is cancelled first or it would
      // run a second time. The snoring timer goes with it.
      CancelInvoke("FinishSleeping");
      CancelInvoke("SnoreSound");
      Decision("a hit on the head wakes him");
      FinishSleeping();
      return;
    default:
      if (onLadder || traversingOffMeshLink()) return;
      Decision("hit on the head by " + tag);
      ChangeState(RodState::HIT);
  }
}

// Milder than a hit on the head: it gives the player's position away but does not stun. As a
// ghost, or when already following the player, Rod only cries out.
void RodBehaviour::OnGetBodyHit() {
  if (state == RodState::DEAD || state == RodState::HIT) return;
  if (auto* audio = engine::AudioManager::instance) audio->StopBus("ROD");
  Voice("rod_pain");
  if (ghost || state == RodState::FOLLOWING_PLAYER) return;
  Decision("hit on the body: runs to where the player stands");
  StartFollowingLastSeenPosition();
}

// Above the knock-out speed he falls only if the player is driving. The same speed without a
// driver drops to the second test and brings at most a cry of pain.
void RodBehaviour::OnKartContact(float speed) {
  ChasedPlayer* p = ChasedPlayer::current;
  if (p && p->InKart() && speed > kKartKnockOutSpeed) {
    // A capture is not broken off by the kart, and a Rod already down is not knocked out afresh,
    // which would restart his time on the ground.
    if (state == RodState::ATTACK || state == RodState::DEAD) return;
    LogInfo(engine::Str("Has atropellado a Rod a ", speed, " de velocidad"));
    StartRagdoll();
  } else if (speed > kKartHurtSpeed) {
    Voice("rod_pain");
  }
}

// --- Knock-out --------------------------------------------------------------------------------

void RodBehaviour::BuildRagdoll() {
  // Runs once: a second pass would add another set of colliders, bodies and joints to the same
  // bones.
  if (!ragdollJoints.empty()) return;
  auto* model = GetComponent<engine::ModelRenderer>();
  if (!model) return;
  const int boneLayer = engine::Layers::NameToLayer("RodBone");
  for (const RagdollBone& b : kRagdollBones) {
    engine::Transform* t = model->Node(b.name);
    // A model without this node just has no such bone. Children of a missing bone still get a
    // body, but no joint.
    if (!t) continue;
    engine::GameObject* o = t->gameObject();
    if (boneLayer >= 0) o->SetLayer(boneLayer);
    if (std::string_view(b.name) == "Head") {
      auto* c = o->AddComponent<engine::SphereCollider>();
      c->radius = b.radius;
      c->center = {0, 0.15f, 0};
    } else {
      auto* c = o->AddComponent<engine::CapsuleCollider>();
      c->radius = b.radius;
      c->height = b.length;
      // Moves the capsule up by half its height, so it starts at the bone's joint and follows the
      // bone: a thigh of 0.45 has its centre at 0.225.
      c->center = {0, b.length * 0.5f, 0};
    }
    auto* rb = o->AddComponent<engine::Rigidbody>();
    // Kinematic bones follow the animation; StartRagdoll hands them over to physics.
    rb->isKinematic = true;
    rb->angularDrag = kRagdollAngularDrag;
    rb->sleepSpeed = kRagdollSleepSpeed;
    rb->sleepAngularSpeed = kRagdollSleepAngularSpeed;
    o->AddComponent<RodBoneBehaviour>()->rod = this;
    if (b.parent)
      if (engine::Transform* parent = model->Node(b.parent))
        if (auto* parentBody = parent->gameObject()->GetComponent<engine::Rigidbody>()) {
          auto* joint = o->AddComponent<engine::ConeTwistJoint>();
          joint->connectedBody = parentBody;
          // Twist about the bone's own length, swing across it. With the twist
          // axis across the bone a nod hits the narrow twist limit while the neck's
          // roll is judged as a swing, and the two fight: the head never rests.
          joint->axis = {0, 1, 0};
          joint->swingAxis = {1, 0, 0};
        }
    RagDollItem item;
    item.rb = rb;
    item.head = std::string_view(b.name) == "Head";
    ragdollJoints.push_back(item);
  }
}

// Stores the local pose that RestoreFromDead puts back, so it has to run while the bones are in
// their normal pose and before the first fall.
void RodBehaviour::UpdateRagDollInfo() {
  for (RagDollItem& bone : ragdollJoints) {
    engine::Rigidbody* rb = bone.rb.get();
    if (!rb) continue;
    bone.localeuler = rb->transform()->localEulerAngles();
    bone.localpos = rb->transform()->localPosition();
    rb->isKinematic = true;
    rb->collisionDetectionMode = engine::CollisionDetectionMode::Discrete;
    // The bones stay out of the capsule's way until he falls.
    for (engine::Collider* c : rb->gameObject()->GetComponents<engine::Collider>()) c->SetEnabled(false);
  }
}

// Works on the whole pair of layers, not just this Rod's bones. The flag is inverted because the
// engine call asks whether to ignore. If either layer is undefined, nothing changes.
void RodBehaviour::SetPlayerCollisionWithBones(bool collision) {
  const int bone = engine::Layers::NameToLayer("RodBone");
  const int player = engine::Layers::NameToLayer("Player");
  if (bone >= 0 && player >= 0) engine::Physics::IgnoreLayerCollision(bone, player, !collision);
}

// Hands his body from animation and capsule to physics. Colliders are switched on for all bones
// before the first one is released, so no bone falls while its neighbours have none.
void RodBehaviour::StartRagdoll() {
  if (state == RodState::ATTACK) return;
  // A fresh knock-out lasts 60 seconds. When he is already down, the time stored in sleepTime is
  // kept and waited out again from the start.
  if (state != RodState::DEAD) sleepTime = 60;
  if (auto* audio = engine::AudioManager::instance) audio->StopAllSoundsOfTransform(transform());
  ChasedPlayer* p = ChasedPlayer::current;
  if (p && p->KnowsHeIsChased()) p->StopChasingMusic();
  // Tests the state he was in before the fall, so it must stay above the line that sets DEAD.
  if (state != RodState::HIT)
    if (auto* audio = engine::AudioManager::instance) audio->PlaySound3DAtPoint("hit_strong", transform()->position());
  ShowMessage("message_hit_rod", 10);
  // The animator would otherwise keep writing poses to bones that physics is moving.
  if (anim_) anim_->SetEnabled(false);
  engine::tween::Kill(transform());
  canMove = false;
  // Has to precede the start of FinishRagDoll at the end, or the routine that gets him up would be
  // stopped as well.
  StopAllCoroutines();
  CancelInvoke();
  openingDoor = false;
  state = RodState::DEAD;
  // The capsule goes before the bones' colliders come on, because it encloses them and would push
  // them apart.
  SetCapsuleEnabled(false);
  for (RagDollItem& bone : ragdollJoints) {
    engine::Rigidbody* rb = bone.rb.get();
    if (!rb) continue;
    for (engine::Collider* c : rb->gameObject()->GetComponents<engine::Collider>()) c->SetEnabled(true);
  }
  for (RagDollItem& bone : ragdollJoints)
    if (engine::Rigidbody* rb = bone.rb.get()) {
      rb->isKinematic = false;
      rb->collisionDetectionMode = engine::CollisionDetectionMode::ContinuousDynamic;
    }
  SetPlayerCollisionWithBones(true);
  Decision(engine::Str("knocked out for ", sleepTime, " s"));
  StartCoroutine("FinishRagDoll", FinishRagDoll(sleepTime));
}

// Waits out the knock-out, puts him back on his feet and then restarts his mind from a clean
// state. Counting the player as seen just now also means that a door met in the next second is
// opened without the slow animation.
engine::Routine RodBehaviour::FinishRagDoll(float seconds) {
  co_await engine::WaitSeconds{seconds};
  RestoreFromDead();
  lastDoor = {};
  sawPlayerHiding = false;
  lastTimeSeenPlayer = float(engine::Time::time());
  state = RodState::NONE;
  // RestoreFromDead leaves this at IDLE, and SetAnimation ignores a repeat of the current
  // animation, so it is cleared before the change to IDLE.
  animState = RodAnimation::NONE;
  ChangeState(RodState::IDLE);
  StartMind();
}

// Physics moved the bones while his own transform stayed behind, so he is first brought to where
// the hips lie. If no floor is found within 1.0 below them, he goes to a random start position,
// and without one of those he stays where he is.
void RodBehaviour::RestoreFromDead() {
  SetCapsuleEnabled(true);
  // Read before the teleport and before the bones get their old pose back, since both would move
  // the hips. With no usable first bone, a point 0.5 above his own origin serves instead.
  engine::Vec3 from = ragdollJoints.empty() || !ragdollJoints.front().rb
                          ? transform()->position() + engine::Vec3(0, 0.5f, 0)
                          : ragdollJoints.front().rb->transform()->position();
  engine::RaycastHit hit;
  engine::Vec3 at;
  if (engine::Physics::Raycast(from, {0, -1, 0}, hit, kRecoveryRayLength, layersToCheckDoors,
                               engine::QueryTriggerInteraction::Ignore))
    Teleport(hit.point);
  else if (RodSceneController::instance && RodSceneController::instance->RandomStartPosition(at))
    Teleport(at);
  // Switched on before SetAnimation below, which starts its cross-fade on this animator.
  if (anim_) anim_->SetEnabled(true);
  for (RagDollItem& bone : ragdollJoints) {
    engine::Rigidbody* rb = bone.rb.get();
    if (!rb) continue;
    // Taken from physics first, so the pose written next is not overridden by the simulation.
    rb->isKinematic = true;
    rb->transform()->SetLocalPosition(bone.localpos);
    rb->transform()->SetLocalEulerAngles(bone.localeuler);
    for (engine::Collider* c : rb->gameObject()->GetComponents<engine::Collider>()) c->SetEnabled(false);
  }
  SetPlayerCollisionWithBones(false);
  SetAnimation(RodAnimation::IDLE);
}

// --- Animations and sounds --------------------------------------------------------------------

void RodBehaviour::SetAnimation(RodAnimation newAnimation, bool forceAnimation) {
  // The attack animation holds even against a forced change. It ends only when animState is
  // written directly.
  if (animState == RodAnimation::ATTACK) return;
  // On a ladder only forced changes get through, so ordinary state changes do not break the
  // climbing animation.
  if (!forceAnimation && (newAnimation == animState || onLadder)) return;
  animState = newAnimation;
  // The capsule follows the posture even when the choice below names no clip.
  SetCapsule(rod::CapsuleFor(standupState, capsuleRadius_));
  const bool doubleDoor = door() && door()->IsDoubleDoor();
  rod::AnimationChoice choice = rod::ChooseAnimation(newAnimation, standupState, mode(), doubleDoor);
  // An animation without a speed of its own leaves the current maximum as it is.
  if (choice.speed) maxSpeed = *choice.speed;
  if (choice.state.empty()) return;
  if (anim_) anim_->CrossFade(std::string(choice.state), choice.fade);
  if (newAnimation == RodAnimation::IDLE) lastIdle_ = std::string(choice.state);
  if (choice.mayPlayLookSound && Chance() > 0.75f) Voice("rod_look");
  if (newAnimation == RodAnimation::SCARE) {
    speedBoostEnabled_ = true;
    Invoke("StopSpeedBoost", float(engine().random(engine::RandomStream::Antagonist).Range(2, 4)),
           [this] { StopSpeedBoost(); });
  }
}

// The surface is the tag of the last thing his capsule touched, as OnControllerColliderHit stored
// it. With any other tag he steps silently.
void RodBehaviour::PlayStepSound() {
  const char* group = lastSurface == "HardSurface"   ? "hardSurface_step"
                      : lastSurface == "StonesFloor" ? "stones_step"
                      : lastSurface == "Grass"       ? "grass_step"
                                                     : nullptr;
  if (group && engine::AudioManager::instance)
    engine::AudioManager::instance->PlaySound3DAtPoint(group, feetPosition(), 1);
}

void RodBehaviour::Update() {
  NavAgent::Update();
  // Walking clips play at the pace he actually moves, so a planted boot stays planted.
  if (anim_) {
    engine::Vec3 v = velocity();
    // Only level movement counts, so falling or climbing does not speed up his legs: a velocity of
    // (3, -2, 4) gives 5.
    anim_->SetFloat("moveSpeed", glm::length(engine::Vec2(v.x, v.z)));
  }
}

void RodBehaviour::OnControllerColliderHit(const engine::ControllerColliderHit& hit) {
  if (!hit.gameObject) return;
  lastColliderName = hit.gameObject->name();
  lastSurface = hit.gameObject->tag();
  // The kart is dealt with by speed alone and never reaches the pushing below.
  if (hit.gameObject->CompareTag("Kart")) {
    if (ChasedPlayer* p = ChasedPlayer::current) OnKartContact(p->KartSpeed());
    return;
  }
  engine::Rigidbody* body = hit.rigidbody;
  // Only contacts above his feet push, so he does not shove what he is standing on. VelocityChange
  // disregards mass, so light and heavy bodies get the same kick.
  if (body && !body->isKinematic && hit.point.y > feetPosition().y && hit.gameObject->CompareTag("Pushable"))
    body->AddForceAtPosition(engine::math::Normalized(transform()->forward()) * kPushVelocity, hit.point,
                             engine::ForceMode::VelocityChange);
}

}  // namespace velorin
