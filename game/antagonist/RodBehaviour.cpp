/*
 * Drives an antagonist that hunts the player, as a state machine fed by a periodic IA tick, by
 * noise and ladder events and by path callbacks from the NavAgent base. A tick refreshes sight,
 * may start a chase or an attack, then settles posture, ladders and doors. Walks go through GoTo,
 * which stores the new state but leaves its entry work to ChangeState once OnPathComplete reports
 * a path. Timed states end through named Invokes whose handlers pick what follows. lastTarget
 * remembers what he was after and steers the next random walk and what he does on waking.
 */
#include "game/antagonist/RodBehaviour.h"

#include <algorithm>

#include "engine/audio/AudioManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/model/ModelRenderer.h"
#include "engine/motion/Animator.h"
#include "engine/motion/Tween.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/antagonist/ChasedPlayer.h"
#include "game/antagonist/RodAnimationTable.h"
#include "game/antagonist/RodBoneBehaviour.h"
#include "game/antagonist/RodPerception.h"
#include "game/antagonist/RodSceneController.h"
#include "game/antagonist/WayPointsZoneBehaviour.h"
#include "game/antagonist/WaypointBehaviour.h"
#include "game/core/GameManager.h"

namespace velorin {

namespace {
constexpr float kMindStartDelay = 0.25f;
constexpr float kNoiseDecayPeriod = 1.0f;
constexpr float kWakeFade = 0.2f;
constexpr float kSleepPoseTween = 0.3f;
constexpr float kStandupSwitchPause = 2.0f;
constexpr float kLadderTurn = 0.3f;
constexpr float kOwnDoorNoise = 2.0f;

// A tick or a late path result must not pull him out of these states. SLEEP and HIT end through
// their own timers, and a noise can cut SLEEP short.
bool Frozen(RodState s) {
  return s == RodState::ATTACK || s == RodState::SLEEP || s == RodState::DEAD || s == RodState::HIT;
}
}  // namespace

// Bound on construction, so the handlers are in place before Awake runs or a clip plays.
RodBehaviour::RodBehaviour() {
  AddAnimationEvent("PlayStepSound", [this] { PlayStepSound(); });
  AddAnimationEvent("StartFreezeParticles", [this] { StartFreezeParticles(); });
  AddAnimationEvent("FinishedFreezingPlayer", [this] { FinishedFreezingPlayer(); });
}

// --- Lifetime ---------------------------------------------------------------------------------

void RodBehaviour::Awake() {
  // A newer Rod replaces an older one, as a reloaded scene would bring it.
  if (instance && instance != this) engine::GameObject::Destroy(instance->gameObject());
  ClaimInstance();
  engine::GameObject::DontDestroyOnLoad(gameObject());
  NavAgent::Awake();
  anim_ = GetComponent<engine::Animator>();
  body_ = GetComponent<engine::CharacterController>();
  if (body_) capsuleRadius_ = body_->radius;
  if (!eyesTrans)
    if (auto* model = GetComponent<engine::ModelRenderer>()) eyesTrans = model->Node("Eye");
  // At time 0 this makes the last sighting 20 s old, beyond the longest grace set in Pursue, 6 s,
  // so a fresh Rod does not count as having just seen the player.
  lastTimeSeenPlayer = -20;
  BuildRagdoll();
  UpdateRagDollInfo();
  SetPlayerCollisionWithBones(false);
  // A ghost fails both sight tests, so Pursue cannot start a chase for him; he still walks to
  // noises.
  ghost = mode() == GameMode::GHOST;
  // The connection lasts until OnDestroy, so a Rod that has been replaced but not yet destroyed
  // has to ignore noises by the IsInstance test.
  events_.Connect(GameEvents::Of(engine()).noiseMade, [this](const NoiseEvent& n) {
    if (IsInstance()) AddNoise(n.position, n.distance, n.tag);
  });
  // Events about other climbers are dropped. Stepping off also clears lastLadder, because IA
  // treats him as climbing only while both onLadder and lastLadder are set.
  events_.Connect(GameEvents::Of(engine()).rodLadder, [this](const LadderEvent& e) {
    if (e.climber.get() != gameObject()) return;
    onLadder = e.on;
    lastLadder = e.on ? e.ladder : engine::Handle<engine::Transform>();
  });
  // Rod waits, parked, until a scene starts him.
  gameObject()->SetActive(false);
}

// A second try when Awake found no eye node. If this fails too, EyePoint falls back to 1.82 m
// above the transform and EyeForward to the body's facing.
void RodBehaviour::Start() {
  if (!eyesTrans)
    if (auto* model = GetComponent<engine::ModelRenderer>()) eyesTrans = model->Node("Eye");
}

void RodBehaviour::OnDestroy() {
  events_.DisconnectAll();
  ReleaseInstance();
}

// Covers an object that is deleted without OnDestroy having run; after a normal OnDestroy this is
// a second release.
RodBehaviour::~RodBehaviour() {
  ReleaseInstance();
}

GameMode RodBehaviour::mode() const {
  return GameManager::instance ? GameManager::instance->selectedGameMode : GameMode::NORMAL;
}

// Brings him back to a fresh start from whatever state he is in. The state is written directly to
// NONE because ChangeState refuses to leave ATTACK and DEAD; only after that can IDLE be entered.
void RodBehaviour::ResetRod() {
  if (state == RodState::DEAD) RestoreFromDead();
  SetCapsuleEnabled(true);
  // Must come before ChangeState at the end: IDLE sets its timer only when none is pending, and
  // cancelling later would remove the new one and leave him idle.
  CancelInvoke();
  StopAllCoroutines();
  lastDoor = {};
  openingDoor = false;
  onLadder = false;
  lastLadder = {};
  sawPlayerHiding = false;
  // CancelInvoke has just dropped the call that would have lifted the posture pause, so without
  // this line he could stay locked in one posture.
  canChangeStandupState = true;
  lastTimeSeenPlayer = float(engine::Time::time());
  animState = RodAnimation::NONE;
  standupState = StandUpState::STANDUP;
  state = RodState::NONE;
  lastTarget = RodTarget::NONE;
  freezingPlayer_ = false;
  ChangeState(RodState::IDLE);
  StartMind();
}

// Neither loop ends by itself, so ResetRod stops all coroutines before it starts them again.
void RodBehaviour::StartMind() {
  StartCoroutine("DoingIA", DoingIA());
  StartCoroutine("NoiseRoutine", NoiseRoutine());
}

// The interval is read again on each round, so a change of timeEachIAUpdate takes effect at the
// next wait.
engine::Routine RodBehaviour::DoingIA() {
  co_await engine::WaitSeconds{kMindStartDelay};
  canSearch = true;
  while (true) {
    IA();
    co_await engine::WaitSeconds{timeEachIAUpdate};
  }
}

// Noise fades on its own one-second clock, so the length of the IA interval does not change how
// quickly he forgets.
engine::Routine RodBehaviour::NoiseRoutine() {
  while (true) {
    co_await engine::WaitSeconds{kNoiseDecayPeriod};
    currentNoiseSum = rod::DecayNoise(currentNoiseSum);
  }
}

// --- Helpers ----------------------------------------------------------------------------------

float RodBehaviour::Chance() const {
  // Draws from the Antagonist stream, so adding or removing a call shifts the later draws of that
  // stream.
  return engine().random(engine::RandomStream::Antagonist).Value();
}

void RodBehaviour::Voice(const char* group) const {
  if (auto* audio = engine::AudioManager::instance)
    audio->PlaySound3DAtTransform(group, eyesTrans ? eyesTrans : engine::Handle<engine::Transform>(transform()), 1);
}

void RodBehaviour::Decision(const std::string& reason) const {
  engine::Log::Debug(logCategory(),
                     engine::Str("state ", RodStateName(state), ", target ", RodTargetName(lastTarget), ": ", reason));
}

void RodBehaviour::Trace(const std::string& line) const {
  if (logs) LogInfo(line);
}

void RodBehaviour::ShowMessage(const char* key, float seconds) const {
  GameEvents::Of(engine()).messageRequested.Invoke({key, seconds});
}

// The name is the key for IsInvoking and CancelInvoke and need not match the method:
// MoveAfterSleep and MoveAfterHit both run MoveAfterWaking.
void RodBehaviour::Schedule(const std::string& name, float delay, void (RodBehaviour::*fn)()) {
  Invoke(name, delay, [this, fn] { (this->*fn)(); });
}

engine::Vec3 RodBehaviour::EyePoint() const {
  return eyesTrans ? eyesTrans->position() : transform()->position() + engine::Vec3(0, 1.82f, 0);
}

engine::Vec3 RodBehaviour::EyeForward() const {
  return eyesTrans ? eyesTrans->forward() : transform()->forward();
}

// In a kart the kart's point is preferred, with the player's feet as fallback when KartPoint
// fails. Without a player it gives his own feet, so a distance measured to it would be 0.
engine::Vec3 RodBehaviour::TargetPoint() const {
  ChasedPlayer* p = ChasedPlayer::current;
  if (!p) return feetPosition();
  engine::Vec3 kart;
  if (p->InKart() && p->KartPoint(kart)) return kart;
  return p->FeetPoint();
}

void RodBehaviour::SetCapsuleEnabled(bool enabled) {
  if (body_) body_->SetEnabled(enabled);
}

// Stores the state at once but runs none of its entry work: canMove, pace and clip wait until
// OnPathComplete sees needChangeState and calls ChangeState. If no path is found the flag stays
// set for a later one. This also passes by the ATTACK and DEAD guard of ChangeState, so that check
// falls to the callers.
void RodBehaviour::GoTo(const engine::Vec3& destination, RodState newState) {
  SetDestination(destination);
  state = newState;
  needChangeState = true;
}

// --- Perception -------------------------------------------------------------------------------

bool RodBehaviour::PlayerZoneAccessible() const {
  ChasedPlayer* p = ChasedPlayer::current;
  WayPointsZoneBehaviour* zone = p ? p->Zone() : nullptr;
  // A missing player or one outside all zones counts as accessible; only a zone that refuses
  // access hides the player from the sight tests.
  return !zone || zone->IsAccesible();
}

// Judges the ray by the tag of the first thing it meets, so a wall in between answers with its own
// tag. With no hit the tag stays empty. The length is the reach of the ray, not the distance to
// the aim point, so a player further off than that is missed.
bool RodBehaviour::FirstHitIsPlayer(const engine::Vec3& origin, const engine::Vec3& aim, float length,
                                    engine::QueryTriggerInteraction triggers) const {
  engine::Vec3 dir = aim - origin;
  // Two points this close give no direction that could be normalised.
  if (glm::length(dir) < 1e-5f) return false;
  engine::RaycastHit hit;
  std::string tag;
  if (engine::Physics::Raycast(origin, engine::math::Normalized(dir), hit, length, layersToCheckifSeePlayer, triggers))
    if (engine::GameObject* o = hit.gameObject()) tag = o->tag();
  ChasedPlayer* p = ChasedPlayer::current;
  return rod::HitIsPlayer(tag, p && p->InKart());
}

bool RodBehaviour::CanSeePlayer() const {
  ChasedPlayer* p = ChasedPlayer::current;
  if (ghost || !p || !PlayerZoneAccessible()) return false;
  // The design aims 0.1 m under the eyes, but the eyes stand above the
  // capsule, so that ray would pass over every standing player.
  engine::Vec3 aim = p->SightPoint();
  engine::Vec3 kart;
  const bool inKart = p->InKart() && p->KartPoint(kart);
  if (inKart) aim = kart + engine::Vec3(0, 0.3f, 0);
  // Triggers are ignored so that volumes such as the waypoint zones do not stop the long sight
  // ray.
  bool seen = FirstHitIsPlayer(EyePoint(), aim, distanceToSeePlayer, engine::QueryTriggerInteraction::Ignore);
  if (seen && inKart) Trace("está viendo al player en el kart");
  return seen;
}

// Tests the view cone without casting a ray, so walls are left to CanSeePlayer. Starting a chase
// takes both.
bool RodBehaviour::PlayerInFOV() const {
  ChasedPlayer* p = ChasedPlayer::current;
  if (ghost || !p || !PlayerZoneAccessible()) return false;
  return rod::InViewCone(EyePoint(), EyeForward(), p->BodyPoint());
}

// Two rays start on either side of the eyes and meet at the aim point, and both must reach the
// player, so an edge that covers one side blocks the attack. Being on the last part of the path
// rules out a player who is near in a straight line but still a detour away.
bool RodBehaviour::CanAttackPlayerDoubleCheck() const {
  ChasedPlayer* p = ChasedPlayer::current;
  if (ghost || !p || !PlayerZoneAccessible() || !onLastPartOfPath()) return false;
  engine::Vec3 aim = p->SightPoint();
  engine::Vec3 kart;
  if (p->InKart() && p->KartPoint(kart)) aim = kart;
  engine::Vec3 eye = EyePoint();
  engine::Vec3 right = eyesTrans ? eyesTrans->right() : transform()->right();
  const auto triggers = engine::QueryTriggerInteraction::UseGlobal;
  return FirstHitIsPlayer(eye - right * kEyeSideOffset, aim, kAttackRayLength, triggers) &&
         FirstHitIsPlayer(eye + right * kEyeSideOffset, aim, kAttackRayLength, triggers);
}

// --- State machine ----------------------------------------------------------------------------

void RodBehaviour::ChangeState(RodState newState) {
  // These two states cannot be left through here; ResetRod writes the state itself to get out of
  // them.
  if (state == RodState::ATTACK || state == RodState::DEAD) return;
  if (openingDoor) StopDoorOpening();
  // Uses the sight flags of the last Pursue, not fresh rays. The request is replaced by a random
  // walk, whose state arrives through GoTo.
  if (newState == RodState::LOOKING_AROUND && canSeePlayer && playerInFov) {
    Decision("refuses to look around: the player is in sight");
    StartRandomWay();
    // With even draws from 0 to 1 the laugh comes in 30 percent of cases and the talk in 30
    // percent of the other 70, so 21 percent.
    if (Chance() > 0.7f)
      Voice("rod_rude_laugh");
    else if (Chance() > 0.7f)
      Voice("rod_rude_talk");
    return;
  }
  // Cleared so that later paths of the same walk, such as those Pursue asks for on its ticks, do
  // not enter the state again and repeat its voice and clip.
  needChangeState = false;
  state = newState;
  // A bed or ladder tween still running would go on moving the transform against the new state. It
  // has to stop before SLEEP starts its own tweens below.
  engine::tween::Kill(transform());
  const GameMode m = mode();
  switch (newState) {
    case RodState::IDLE:
      canMove = false;
      endReachedDistance = 0.3f;
      SetAnimation(RodAnimation::IDLE);
      // A timer still pending from an earlier idle is kept, and it then decides when this one
      // ends.
      if (!IsInvoking("FinishIdle")) {
        if (Chance() > 0.85f) {
          Voice(Chance() > 0.5f ? "rod_talk" : "rod_singing");
          Schedule("FinishIdle", 12, &RodBehaviour::FinishIdle);
        } else {
          Schedule("FinishIdle", float(engine().random(engine::RandomStream::Antagonist).Range(3, 5)),
                   &RodBehaviour::FinishIdle);
        }
      }
      break;
    case RodState::LOOKING_AROUND:
      canMove = false;
      endReachedDistance = 0.3f;
      SetAnimation(RodAnimation::LOOKING);
      if (!IsInvoking("FinishLookingAround")) Schedule("FinishLookingAround", 3, &RodBehaviour::FinishLookingAround);
      break;
    case RodState::FOLLOWING_PLAYER:
      canMove = true;
      isStopped = false;
      endReachedDistance = 0.3f;
      // The grace of this chase: how many seconds he keeps following a player he no longer sees.
      predictionTime = engine().random(engine::RandomStream::Antagonist).Range(1.5f, 3.0f);
      SetAnimation(rod::ChaseAnimation(m));
      if (Chance() > 0.5f) Voice(distanceToPlayer < 4 ? "rod_rude_laugh" : "rod_laugh");
      lastTarget = RodTarget::PLAYER;
      break;
    case RodState::FOLLOWING_LAST_SEEN_POSITION: {
      canMove = true;
      isStopped = false;
      endReachedDistance = 0.3f;
      lastTarget = RodTarget::LAST_SEEN_PLAYER_POSITION;
      // Not the same rule as ChaseAnimation: any mode other than NORMAL runs here, GHOST included.
      RodAnimation pace = m == GameMode::NORMAL ? RodAnimation::WALK_FAST : RodAnimation::RUN;
      if (animState != pace) SetAnimation(pace);
      break;
    }
    case RodState::FOLLOWING_LAST_HEARD_POSITION:
      canMove = true;
      isStopped = false;
      endReachedDistance = 0.6f;
      lastTarget = RodTarget::NOISE;
      // Both draws must pass, 50 percent and then 20, so he laughs about one time in ten.
      if (Chance() > 0.5f && Chance() > 0.8f) Voice("rod_laugh");
      SetAnimation(RodAnimation::WALK_FAST);
      break;
    case RodState::RANDOM_WAY:
      canMove = true;
      isStopped = false;
      endReachedDistance = 0.3f;
      lastTarget = RodTarget::RANDOM;
      SetAnimation(RodAnimation::WALK);
      break;
    case RodState::SLEEP:
      canMove = false;
      endReachedDistance = 0.3f;
      // The capsule stays off for the whole sleep; FinishSleeping turns it on again.
      SetCapsuleEnabled(false);
      if (!IsInvoking("FinishSleeping")) {
        // Arrival only brings him within 0.3 of the waypoint, so the tweens settle him on its
        // exact position and rotation. With no waypoint he sleeps where he stands.
        if (WaypointBehaviour* w = lastWaypoint.get()) {
          engine::tween::Move(transform(), w->transform()->position(), kSleepPoseTween);
          engine::tween::Rotate(transform(), w->transform()->rotation(), kSleepPoseTween);
        }
        Voice("rod_talk_sleep");
        ShowMessage("message_sleep_rod", 10);
        SetAnimation(RodAnimation::SLEEP);
        auto& r = engine().random(engine::RandomStream::Antagonist);
        Schedule("SnoreSound", r.Range(5.0f, 10.0f), &RodBehaviour::SnoreSound);
        // The drawn time is cut to whole seconds: 37.8 becomes 37.
        Schedule("FinishSleeping", float(int(r.Range(30.0f, 45.0f))), &RodBehaviour::FinishSleeping);
      }
      break;
    case RodState::HIT:
      canMove = false;
      endReachedDistance = 0.3f;
      // Either pending timer means that a hit is already being played out, so a second entry must
      // not add another ending. lastHitTag_ has to be set before this state is entered, since it
      // picks between the ragdoll after 2 s and the slower recovery.
      if (!IsInvoking("FinishHit") && !IsInvoking("StartRagdoll")) {
        SetAnimation(RodAnimation::HIT);
        if (lastHitTag_ == "BolaPintura")
          Invoke("StartRagdoll", 2, [this] { StartRagdoll(); });
        else
          Schedule("FinishHit", float(int(engine().random(engine::RandomStream::Antagonist).Range(6.0f, 10.0f))),
                   &RodBehaviour::FinishHit);
      }
      break;
    // States without a case, such as ATTACK and DEAD, get only the common steps above.
    default: break;
  }
  Decision("entered");
}

// The timer is not cancelled when he leaves idle early, so the state is checked before he is sent
// off.
void RodBehaviour::FinishIdle() {
  if (state == RodState::IDLE)
    StartRandomWay();
  else
    Trace("no está en idle");
}

void RodBehaviour::FinishLookingAround() {
  if (state != RodState::LOOKING_AROUND) return;
  if (Chance() > 0.7f)
    ChangeState(RodState::IDLE);
  else
    StartRandomWay();
}

// Keeps itself going: after a snore there is an even chance of another in 10 to 15 s, otherwise he
// stays quiet for the rest of the sleep.
void RodBehaviour::SnoreSound() {
  if (state != RodState::SLEEP) return;
  Voice("rod_snore");
  if (Chance() > 0.5f)
    Schedule("SnoreSound", engine().random(engine::RandomStream::Antagonist).Range(10.0f, 15.0f),
             &RodBehaviour::SnoreSound);
}

// Runs from the sleep timer or directly from AddNoise. The state stays SLEEP while the waking clip
// plays, so IA remains blocked until MoveAfterWaking; the stop and the zero speed hold him in
// place meanwhile.
void RodBehaviour::FinishSleeping() {
  isStopped = true;
  SetCapsuleEnabled(true);
  maxSpeed = 0;
  if (anim_) anim_->CrossFade("end_sleep", kWakeFade);
  CancelInvoke("SnoreSound");
  if (auto* audio = engine::AudioManager::instance) audio->StopAllOfSound("rod_snore");
  Voice("rod_talk_awake");
  Decision("wakes up");
  // Without an animator the delay is 0 and he moves on without waiting for a clip.
  Schedule("MoveAfterSleep", anim_ ? anim_->currentStateLength() : 0.0f, &RodBehaviour::MoveAfterWaking);
}

// Follows the pattern of FinishSleeping: the state stays HIT, and so frozen, until
// MoveAfterWaking.
void RodBehaviour::FinishHit() {
  isStopped = true;
  SetCapsuleEnabled(true);
  maxSpeed = 0;
  if (anim_) anim_->CrossFade("end_hit", kWakeFade);
  Decision("recovers from the hit");
  Schedule("MoveAfterHit", anim_ ? anim_->currentStateLength() : 0.0f, &RodBehaviour::MoveAfterWaking);
}

void RodBehaviour::MoveAfterWaking() {
  if (lastTarget == RodTarget::NOISE) {
    // GoTo writes the state directly, which ends the frozen state; otherwise OnPathComplete would
    // discard the path.
    GoTo(lastNoisePosition, RodState::FOLLOWING_LAST_HEARD_POSITION);
    Decision("walks to the noise that woke him");
  } else {
    ChangeState(RodState::IDLE);
  }
}

// --- Decisions --------------------------------------------------------------------------------

bool RodBehaviour::Pursue(ChasedPlayer& p) {
  distanceToPlayer = engine::math::Distance(TargetPoint(), feetPosition());
  // The old values are kept so that the log gets a line only when sight or cone changes, not on
  // each tick.
  const bool saw = canSeePlayer, inCone = playerInFov;
  canSeePlayer = CanSeePlayer();
  playerInFov = PlayerInFOV();
  if (saw != canSeePlayer || inCone != playerInFov)
    Decision(engine::Str("sight ray ", canSeePlayer ? "hits" : "misses", " the player, who is ",
                         playerInFov ? "inside" : "outside", " the cone, ", distanceToPlayer, " m away"));
  // The chase's grace and the quick door both count from the last moment he saw the player.
  if (canSeePlayer) lastTimeSeenPlayer = float(engine::Time::time());
  // Starting a chase needs the ray and the cone. Keeping one up needs only the ray, so a player
  // who slips out of the cone is not lost at once.
  if (canSeePlayer && playerInFov && state != RodState::FOLLOWING_PLAYER) {
    ChangeState(RodState::FOLLOWING_PLAYER);
    Decision(engine::Str("sees the player ", distanceToPlayer, " m away"));
  }
  if (state == RodState::FOLLOWING_PLAYER) {
    // Out of sight on a ladder the grace grows to 6 s for the rest of this chase. Last seen at 10
    // s, with a grace of 2 s he gives up after 12 s, on a ladder after 16 s.
    if (!canSeePlayer && p.ClimbingLadder()) {
      Trace("el jugador sube por una escalera");
      predictionTime = 6;
    }
    if (canSeePlayer) {
      SetDestination(p.FeetPoint());
      // A kart has its own reach and needs no double check, as distance and the sight ray are
      // enough there.
      const float reach = p.InKart() ? kAttackReachKart : kAttackReach;
      if (distanceToPlayer < reach && (p.InKart() || CanAttackPlayerDoubleCheck())) {
        Decision("reaches the player");
        AttackPlayer();
        // True ends this IA tick, so the posture, ladder and door steps do not run on top of the
        // attack.
        return true;
      }
    } else if (float(engine::Time::time()) - lastTimeSeenPlayer > predictionTime) {
      if (PlayerZoneAccessible()) {
        Decision("lost sight: to the last seen position");
        StartFollowingLastSeenPosition();
      } else {
        Decision("lost sight in a zone he may not enter");
        ChangeState(RodState::IDLE);
      }
    } else {
      // During the grace he is still led to where the player really is, not to where he last saw
      // him.
      SetDestination(p.FeetPoint());
    }
  }
  return false;
}

void RodBehaviour::IA() {
  if (Frozen(state)) return;
  if (ChasedPlayer* p = ChasedPlayer::current) {
    if (Pursue(*p)) return;
  }
  // Posture.
  if (canChangeStandupState && !traversingOffMeshLink() && !onLadder) {
    const bool crawl = NeedCrawl();
    const bool crouched = standupState == StandUpState::CROUCH;
    if (crawl != crouched) {
      // Locks the posture for 2 s, so at the edge of a low passage he does not flip between
      // standing and crouching on successive ticks.
      canChangeStandupState = false;
      Invoke("CanChangeStandupState", kStandupSwitchPause, [this] { canChangeStandupState = true; });
      standupState = crawl ? StandUpState::CROUCH : StandUpState::STANDUP;
      // The animation stays the same, but its clip and speed depend on the posture, so it has to
      // be set again.
      SetAnimation(animState, true);
    }
  }
  if (traversingOffMeshLink() && onLadder && lastLadder) {
    // The agent must not steer his rotation while the tween turns him to the ladder.
    enableRotation = false;
    // Already climbing: without this the turn and the clip would start over on each tick.
    if (animState == RodAnimation::STAIRS_UP || animState == RodAnimation::STAIRS_DOWN) return;
    // ChooseAnimation returns an empty choice for stairs when crouched, so he has to stand before
    // the clip is set.
    standupState = StandUpState::STANDUP;
    engine::tween::Rotate(transform(), engine::Vec3(0, lastLadder->eulerAngles().y, 0), kLadderTurn);
    SetAnimation(steeringTarget().y > feetPosition().y ? RodAnimation::STAIRS_DOWN : RodAnimation::STAIRS_UP, true);
    return;
  }
  enableRotation = true;
  // Reached only off the ladder, where a stair animation that is still set gives way to walking.
  if (animState == RodAnimation::STAIRS_UP || animState == RodAnimation::STAIRS_DOWN)
    SetAnimation(RodAnimation::WALK, true);
  CheckDoorInFront();
}

// --- Noise ------------------------------------------------------------------------------------

void RodBehaviour::AddNoise(engine::Vec3 position, float distance, const std::string& tag) {
  // The noise connection is made in Awake, before he is parked, so noises still arrive while he is
  // inactive.
  if (!gameObject()->activeInHierarchy()) return;
  if (state == RodState::FOLLOWING_PLAYER || state == RodState::ATTACK || state == RodState::DEAD ||
      state == RodState::HIT)
    return;
  // The creak of the door he is opening or closing himself is no news to
  // him; going to it would undo his own door sequence.
  if (lastDoor && IsCoroutineRunning("OpeningDoor") &&
      engine::math::Distance(position, lastDoor->transform()->position()) < kOwnDoorNoise)
    return;
  // Asleep, a noise with a reach of 10 counts as 5, both in the running sum and in the hearing
  // test below.
  if (state == RodState::SLEEP) distance *= 0.5f;
  // Added before the hearing test, so noises too faint to be heard alone still build up until they
  // decay.
  currentNoiseSum += rod::NoiseBySurface(tag, distance);
  const float d = engine::math::Distance(position, feetPosition());
  if (!rod::NoiseIsHeard(d, distance, currentNoiseSum)) return;
  lastNoisePosition = position;
  // Already on his way to a noise he keeps his present destination; only the remembered position
  // is updated.
  if (state == RodState::FOLLOWING_LAST_HEARD_POSITION) return;
  if (state == RodState::SLEEP) {
    // lastTarget also marks that a noise has already woken him. Further noises during the waking
    // clip do not restart it but move lastNoisePosition, which MoveAfterWaking then uses.
    if (lastTarget != RodTarget::NOISE) {
      lastTarget = RodTarget::NOISE;
      // The normal timer has to go, or FinishSleeping would run a second time after he is up.
      CancelInvoke("FinishSleeping");
      Decision(engine::Str("a noise ", d, " m away wakes him"));
      FinishSleeping();
    }
    return;
  }
  GoTo(position, RodState::FOLLOWING_LAST_HEARD_POSITION);
  // ChangeState sets this too, but only once a path is found; until then StartRandomWay would go
  // by the old target.
  lastTarget = RodTarget::NOISE;
  Decision(engine::Str("hears a noise ", d, " m away (", tag.empty() ? "untagged" : tag, ")"));
  if (d < 2 && !ghost)
    Voice("rod_rude_laugh");
  else if (Chance() > 0.7f)
    Voice("rod_laugh");
}

// --- Where to go ------------------------------------------------------------------------------

void RodBehaviour::StartRandomWay() {
  RodSceneController* scene = RodSceneController::instance;
  WayPointsZoneBehaviour* zone = nullptr;
  // After the player, a noise or a last seen position he picks a zone connected to his own and so
  // searches nearby; after NONE or RANDOM the whole scene is open. DOOR and SLEEP choose no zone,
  // so he is not sent anywhere.
  switch (lastTarget) {
    case RodTarget::NONE:
      if (scene) zone = scene->GetRandomZone();
      break;
    case RodTarget::PLAYER:
      if (Chance() > 0.8f) Voice("rod_rude_laugh");
      if (scene) zone = scene->GetRandomZoneConnection(currentZone.get());
      break;
    case RodTarget::RANDOM:
      if (Chance() > 0.85f) Voice("rod_talk");
      if (Chance() > 0.8f) Voice("rod_singing");
      if (scene) zone = scene->GetRandomZone();
      break;
    case RodTarget::NOISE:
      if (Chance() > 0.85f) Voice("rod_talk");
      if (Chance() > 0.85f) Voice("rod_singing");
      if (scene) zone = scene->GetRandomZoneConnection(currentZone.get());
      break;
    case RodTarget::LAST_SEEN_PLAYER_POSITION:
      // At most one line is spoken. Four draws at 5 percent each give about 18.5 percent for any
      // voice at all.
      for (const char* line : {"rod_talk", "rod_rude_talk", "rod_laugh", "rod_rude_laugh"})
        if (Chance() > 0.95f) {
          Voice(line);
          break;
        }
      if (scene) zone = scene->GetRandomZoneConnection(currentZone.get());
      break;
    case RodTarget::DOOR:
    case RodTarget::SLEEP: break;
  }
  if (!zone) {
    Trace("zone is null");
    Decision("no zone to go to");
    return;
  }
  WaypointBehaviour* next = zone->GetRandomWayPoint(lastWaypoint.get());
  if (!next) {
    Decision("the zone has no waypoint");
    return;
  }
  // Kept because OnTargetReached reads the waypoint's state on arrival and SLEEP takes its pose
  // from it.
  lastWaypoint = next;
  GoTo(next->transform()->position(), RodState::RANDOM_WAY);
  Decision("walks to waypoint " + next->gameObject()->name());
}

void RodBehaviour::StartFollowingLastSeenPosition() {
  ChasedPlayer* p = ChasedPlayer::current;
  if (!p) return;
  // Taken at the moment he gives up, so it is where the player stands now; after that the point no
  // longer follows the player.
  targetPosition = p->FeetPoint();
  GoTo(targetPosition, RodState::FOLLOWING_LAST_SEEN_POSITION);
}

void RodBehaviour::OnSawPlayerHidding() {
  // Recorded even when he cannot act on it. The walk needs a player, a known hiding place and a
  // state other than ATTACK or DEAD, which GoTo would overwrite.
  sawPlayerHiding = true;
  engine::Vec3 place;
  ChasedPlayer* p = ChasedPlayer::current;
  if (!p || !p->HidingPlacePoint(place) || state == RodState::ATTACK || state == RodState::DEAD) {
    Decision("saw the player hide");
    return;
  }
  // He goes to look in there; the hiding place's trigger starts the capture.
  targetPosition = place;
  GoTo(place, RodState::FOLLOWING_LAST_SEEN_POSITION);
  Decision("saw the player hide: to the hiding place");
}

void RodBehaviour::OnPlayerChangedZone(WayPointsZoneBehaviour* /*zone*/) {}

// --- Path callbacks ---------------------------------------------------------------------------

void RodBehaviour::OnPathComplete(const engine::NavPath& path) {
  // A path asked for before an attack or a hit can complete after it, and must not restart his
  // movement.
  if (Frozen(state)) return;
  if (path.found) {
    if (needChangeState) ChangeState(state);
  } else if (logs) {
    LogInfo(engine::Str("Ha fallado calcular el path para el desiredState:", RodStateName(state)));
  }
}

void RodBehaviour::OnTargetReached() {
  // Movement stops even in a frozen state; entering a walking state turns it on again.
  canMove = false;
  if (Frozen(state)) return;
  Trace(engine::Str("On Target Reached: ", RodStateName(state)));
  switch (state) {
    // He reached the player's point without an attack having started, so he wanders on from there.
    case RodState::FOLLOWING_PLAYER: StartRandomWay(); break;
    case RodState::FOLLOWING_LAST_SEEN_POSITION:
    case RodState::FOLLOWING_LAST_HEARD_POSITION: ChangeState(RodState::LOOKING_AROUND); break;
    // The waypoint names what he does on arrival, which is how he comes to sleep at one; without a
    // waypoint he idles.
    case RodState::RANDOM_WAY: ChangeState(lastWaypoint ? lastWaypoint->state : RodState::IDLE); break;
    default: break;
  }
}

void RodBehaviour::FinalizeMovement(const engine::Vec3& nextPosition, const engine::Quat& nextRotation) {
  // Dead, the agent takes its position from the transform instead of moving it, so the two do not
  // drift apart.
  if (state == RodState::DEAD) {
    SetSimulatedPosition(transform()->position());
    return;
  }
  // The shortening below scales height as well, so on a ladder, where the step hardly follows his
  // facing, it could hold him back.
  if (traversingOffMeshLink()) {
    NavAgent::FinalizeMovement(nextPosition, nextRotation);
    return;
  }
  // He walks the way he faces: a step off his facing is shortened by how far
  // off it is, so setting off or rounding a sharp corner he turns first
  // instead of drifting sideways or backwards on his walking clip.
  const engine::Vec3 from = simulatedPosition();
  engine::Vec3 step = nextPosition - from;
  const engine::Vec3 facing = nextRotation * engine::math::Forward();
  const engine::Vec2 flatStep(step.x, step.z), flatFacing(facing.x, facing.z);
  const float len = glm::length(flatStep), facingLen = glm::length(flatFacing);
  // A purely vertical step or facing has no flat direction, and dividing by its length would fail.
  if (len > 1e-6f && facingLen > 1e-6f) {
    // The cosine of the angle between step and facing: a step of 0.1 m is kept whole straight
    // ahead, becomes 0.05 m at 60 degrees and nothing from 90 degrees on.
    const float along = glm::dot(flatStep, flatFacing) / (len * facingLen);
    step *= std::clamp(along, 0.0f, 1.0f);
  }
  NavAgent::FinalizeMovement(from + step, nextRotation);
}

// --- Contacts ---------------------------------------------------------------------------------

void RodBehaviour::OnTriggerEnter(engine::Collider& other) {
  auto* zone = other.gameObject()->GetComponent<WayPointsZoneBehaviour>();
  if (!zone) return;
  // The zone entered last counts, also where zones overlap; StartRandomWay looks for connected
  // zones from here.
  currentZone = zone;
  ChasedPlayer* p = ChasedPlayer::current;
  if (logs && p && RodSceneController::AreConnectedZones(zone, p->Zone())) LogInfo("esconderse!!");
}

void RodBehaviour::Reflect(engine::TypeBuilder<RodBehaviour>& t) {
  t.Base<engine::NavAgent>();
  t.Field("ragdollJoints", &RodBehaviour::ragdollJoints)
      .Field("eyesTrans", &RodBehaviour::eyesTrans)
      .Field("cameraPositionCatchPlayer", &RodBehaviour::cameraPositionCatchPlayer)
      .Field("cameraPositionCatchPlayerCrouch", &RodBehaviour::cameraPositionCatchPlayerCrouch)
      .Field("freezeParticles", &RodBehaviour::freezeParticles)
      .Field("layersToCheckifSeePlayer", &RodBehaviour::layersToCheckifSeePlayer)
      .Field("layersToCheckDoors", &RodBehaviour::layersToCheckDoors)
      .Field("distanceToSeePlayer", &RodBehaviour::distanceToSeePlayer)
      .Field("timeEachIAUpdate", &RodBehaviour::timeEachIAUpdate)
      .Field("sleepTime", &RodBehaviour::sleepTime)
      .Field("predictionTime", &RodBehaviour::predictionTime)
      .Field("logs", &RodBehaviour::logs);
}

void RagDollItem::Reflect(engine::TypeBuilder<RagDollItem>& t) {
  t.Field("rb", &RagDollItem::rb).Field("head", &RagDollItem::head);
}

// The state names are listed by hand, so a value added to RodState needs an entry here before it
// can be found by name.
void RegisterRodTypes(engine::TypeRegistry& types) {
  using S = RodState;
  types.RegisterEnum<S>("RodState", {{"NONE", S::NONE},
                                     {"IDLE", S::IDLE},
                                     {"LOOKING_AROUND", S::LOOKING_AROUND},
                                     {"SEEN_PLAYER", S::SEEN_PLAYER},
                                     {"FOLLOWING_PLAYER", S::FOLLOWING_PLAYER},
                                     {"GO_TO_HIDE", S::GO_TO_HIDE},
                                     {"FOLLOWING_LAST_SEEN_POSITION", S::FOLLOWING_LAST_SEEN_POSITION},
                                     {"FOLLOWING_LAST_HEARD_POSITION", S::FOLLOWING_LAST_HEARD_POSITION},
                                     {"RANDOM_WAY", S::RANDOM_WAY},
                                     {"ATTACK", S::ATTACK},
                                     {"HEAR_NOISE", S::HEAR_NOISE},
                                     {"SLEEP", S::SLEEP},
                                     {"DEAD", S::DEAD},
                                     {"HIT", S::HIT}});
  types.RegisterRecord<RagDollItem>("RagDollItem");
  types.RegisterComponent<RodBehaviour>("RodBehaviour");
  types.RegisterComponent<RodSceneController>("RodSceneController");
  types.RegisterComponent<RodBoneBehaviour>("RodBoneBehaviour",
                                            [](auto& t) { t.Field("rod", &RodBoneBehaviour::rod); });
  RegisterWaypointZoneTypes(types);
}

}  // namespace velorin
