// Rod's mind on small real scenes and the stepped clock: hearing, sight and
// the zones he may not look into, the patrol's choices, hits and the
// knock-out, ghost mode, and doors on his way.

#include <algorithm>
#include <set>

#include "RodFixture.h"
#include "engine/core/Engine.h"
#include "engine/physics/Rigidbody.h"
#include "game/antagonist/RodDoor.h"
#include "game/core/GameEvents.h"

namespace velorin::test {
namespace {

// An open room of 30 x 30 m: one zone with three waypoints, Rod at its middle facing +Z.
class RodInARoom : public RodFixture {
 protected:
  // The debug level is set last because his decisions are logged there, and one test reads them
  // from the recorded lines.
  void SetUp() override {
    RodFixture::SetUp();
    Floor();
    room = Zone("Room", {0, 1.5f, 0}, {30, 3, 30});
    a = Waypoint(room, "A", {-8, 0, 8});
    b = Waypoint(room, "B", {8, 0, 8});
    c = Waypoint(room, "C", {8, 0, -8}, RodState::LOOKING_AROUND);
    StartPoint({0, 0, 0});
    engine::Log::SetLevel(engine::LogLevel::Debug);
  }
  // The level is shared by the whole process, so it goes back before the next test.
  void TearDown() override {
    engine::Log::SetLevel(engine::LogLevel::Info);
    RodFixture::TearDown();
  }
  WayPointsZoneBehaviour* room = nullptr;
  WaypointBehaviour *a = nullptr, *b = nullptr, *c = nullptr;
};

// The state is written directly, without ChangeState, so nothing of a real chase or fall runs. The
// sum starts at 3, so a noise that was counted would show even if the state stayed the same.
TEST_F(RodInARoom, NoisesAreIgnoredWhileHeChasesCapturesLiesOrReels) {
  StartRod();
  for (RodState s : {RodState::FOLLOWING_PLAYER, RodState::ATTACK, RodState::DEAD, RodState::HIT}) {
    rod->state = s;
    rod->currentNoiseSum = 3;
    rod->AddNoise({1, 0, 1}, 4, "HardSurface");
    EXPECT_FLOAT_EQ(rod->currentNoiseSum, 3) << RodStateName(s);
    EXPECT_EQ(rod->state, s);
  }
}

// Awake, he hears as far as 4 m plus the sum of noises, this one included. Here that is 4 + 0 + 4
// = 8 m, so 6 m is within reach.
TEST_F(RodInARoom, AHeardNoiseSendsHimToItAndHeLooksAroundThere) {
  StartRod();
  rod->AddNoise({6, 0, 0}, 4, "HardSurface");  // 6 m away, heard up to 8 m with an empty sum
  EXPECT_EQ(rod->state, RodState::FOLLOWING_LAST_HEARD_POSITION);
  EXPECT_EQ(rod->lastTarget, RodTarget::NOISE);
  ASSERT_TRUE(RunUntilState(RodState::LOOKING_AROUND, 10)) << RodStateName(rod->state);
  // He stops near the noise and not exactly on it, hence the margin of 0.7 m.
  EXPECT_LT(FlatDistance(rod->feetPosition(), {6, 0, 0}), 0.7f);
  bool explained = false;
  for (const auto& d : decisions) explained |= d.find("hears a noise") != std::string::npos;
  EXPECT_TRUE(explained) << "his decisions are in the log at debug level";
}

// Samples his movement during the whole walk and keeps the worst values, since a single backward
// step would be missed by looking only at the end.
TEST_F(RodInARoom, SentBehindHimHeTurnsBeforeWalkingAndNeverStepsBackwards) {
  StartRod();  // facing +Z
  // About 6.2 m away and almost straight behind him, so he has to turn most of the way round.
  rod->AddNoise({-1.5f, 0, -6}, 8, "HardSurface");
  float worstBackwards = 0, fastestOffFacing = 0;
  ASSERT_TRUE(RunUntil(
      [&] {
        const engine::Vec3 v = rod->velocity(), f = rod->transform()->forward();
        const engine::Vec2 flat(v.x, v.z), facing(f.x, f.z);
        const float speed = glm::length(flat);
        // Leaves out moments when he stands still, where the direction has no meaning and the
        // division below would fail.
        if (speed > 1e-3f) {
          // The cosine of the angle between his movement and his facing: 1 is straight ahead, 0
          // sideways and below 0 backwards.
          const float along = glm::dot(flat, glm::normalize(facing)) / speed;
          worstBackwards = std::min(worstBackwards, along);
          // A cosine of 0.5 is 60 degrees, so this keeps the highest speed reached while he was
          // turned further away than that.
          if (along < 0.5f) fastestOffFacing = std::max(fastestOffFacing, speed);
        }
        return rod->state == RodState::LOOKING_AROUND;
      },
      15))
      << RodStateName(rod->state);
  EXPECT_GE(worstBackwards, 0.0f) << "no step against his facing";
  EXPECT_LT(fastestOffFacing, 0.8f) << "more than 60 degrees off his facing he barely moves (walking fast is 1.5 m/s)";
  EXPECT_LT(FlatDistance(rod->feetPosition(), {-1.5f, 0, -6}), 0.7f);
}

// Grass halves the noise to 2. The noise he misses still stays in the sum, and that is what
// carries the second one, at the same place, to 10 m.
TEST_F(RodInARoom, AFarNoiseOnGrassIsMissedWhereTheSameOnStoneIsHeard) {
  StartRod();
  rod->AddNoise({7, 0, 0}, 4, "Grass");  // reaches 4 + 2 = 6 m
  EXPECT_NE(rod->state, RodState::FOLLOWING_LAST_HEARD_POSITION);
  EXPECT_FLOAT_EQ(rod->currentNoiseSum, 2);
  rod->AddNoise({7, 0, 0}, 4, "HardSurface");  // now 4 + 2 + 4 = 10 m
  EXPECT_EQ(rod->state, RodState::FOLLOWING_LAST_HEARD_POSITION);
}

TEST_F(RodInARoom, ANoiseWakesHimOnceAndHeWalksToTheLastOneHeard) {
  StartRod();
  // Sets where he sleeps. The two noises below are placed relative to this waypoint.
  rod->lastWaypoint = a;
  rod->ChangeState(RodState::SLEEP);
  Run(0.5);
  // He sleeps at A; asleep a noise of 4 m counts as 2: heard up to 4 m.
  rod->AddNoise(a->transform()->position() + engine::Vec3(2, 0, 1), 4, "HardSurface");
  EXPECT_EQ(rod->lastTarget, RodTarget::NOISE);
  EXPECT_EQ(SoundCount("rod_talk_awake"), 1);
  const engine::Vec3 last = a->transform()->position() + engine::Vec3(1, 0, 2);
  rod->AddNoise(last, 4, "HardSurface");
  EXPECT_EQ(SoundCount("rod_talk_awake"), 1) << "later noises during the wake-up do nothing more";
  ASSERT_TRUE(RunUntilState(RodState::FOLLOWING_LAST_HEARD_POSITION, 5)) << RodStateName(rod->state);
  // The second noise plays no sound and starts no new wake-up, yet it replaces the place he will
  // walk to.
  EXPECT_EQ(rod->lastNoisePosition, last);
  ASSERT_TRUE(RunUntilState(RodState::LOOKING_AROUND, 10));
  EXPECT_LT(FlatDistance(rod->feetPosition(), last), 0.7f);
}

// The player stands 6 m straight ahead, inside both his view and the 10 m of the sight ray. He is
// first seen, then followed, then caught within reach.
TEST_F(RodInARoom, SeeingThePlayerStartsAChaseThatEndsInACapture) {
  StartRod();
  PlayerStandIn& p = Player({0, 0, 6});
  ASSERT_TRUE(RunUntilState(RodState::FOLLOWING_PLAYER, 1));
  EXPECT_TRUE(rod->canSeePlayer && rod->playerInFov);
  ASSERT_TRUE(RunUntilState(RodState::ATTACK, 10)) << RodStateName(rod->state);
  EXPECT_EQ(p.looks, 1) << "the capture turns the player's view to him";
  EXPECT_LT(FlatDistance(rod->feetPosition(), p.FeetPoint()), RodBehaviour::kAttackReach);
}

// Separates the two halves of sight. At 4 m behind him the distance is fine but the angle is not,
// and at 11 m ahead the angle is fine but the ray falls short.
TEST_F(RodInARoom, ThePlayerBehindHimOrBeyondTenMetresIsNotSeen) {
  StartRod();
  Player({0, 0, -4});
  Run(1);
  EXPECT_FALSE(rod->playerInFov);
  EXPECT_NE(rod->state, RodState::FOLLOWING_PLAYER);
  player->MoveTo({0, 0, 11});
  Run(1);
  EXPECT_TRUE(rod->playerInFov);
  EXPECT_FALSE(rod->canSeePlayer) << "the sight ray is 10 m long";
}

// The player stands in plain view for the whole test, so only ghost mode can keep the chase from
// starting. Noises still work on him as usual.
TEST_F(RodInARoom, InGhostModeHeHearsAndFollowsButNeverChases) {
  StartRod();
  rod->ghost = true;
  Player({0, 0, 4});
  Run(2);
  EXPECT_FALSE(rod->canSeePlayer);
  EXPECT_NE(rod->state, RodState::FOLLOWING_PLAYER);
  rod->AddNoise({5, 0, -1}, 4, "HardSurface");
  EXPECT_EQ(rod->state, RodState::FOLLOWING_LAST_HEARD_POSITION);
  Run(6);
  EXPECT_NE(rod->state, RodState::FOLLOWING_PLAYER);
  EXPECT_NE(rod->state, RodState::ATTACK);
}

TEST_F(RodInARoom, AskedToLookAroundWithThePlayerInSightHeWalksToANewWaypoint) {
  StartRod();
  // Both flags are set by hand and no player is in the scene. The change of state is checked
  // before another frame can work them out again.
  rod->canSeePlayer = rod->playerInFov = true;
  rod->ChangeState(RodState::LOOKING_AROUND);
  EXPECT_EQ(rod->state, RodState::RANDOM_WAY);
  EXPECT_TRUE(rod->lastWaypoint);
}

// Asks for a new way 30 times in a row without running the clock, so only the choice of waypoint
// is tested and no walking.
TEST_F(RodInARoom, ConsecutiveWaypointsDifferWhileTheZoneHasAnother) {
  StartRod();
  std::set<const WaypointBehaviour*> seen;
  const WaypointBehaviour* previous = nullptr;
  for (int i = 0; i < 30; ++i) {
    // The call before left him on his way, so he is put back to idle before each new choice.
    rod->state = RodState::IDLE;
    rod->StartRandomWay();
    const WaypointBehaviour* now = rod->lastWaypoint.get();
    ASSERT_NE(now, nullptr);
    EXPECT_NE(now, previous);
    seen.insert(now);
    previous = now;
  }
  // All three waypoints must turn up, which rules out a choice that merely swaps between two.
  EXPECT_EQ(seen.size(), 3u);
  // With one waypoint left to choose from, he goes to the same one again.
  EXPECT_EQ(room->GetRandomWayPoint(a), room->GetRandomWayPoint(a) == b ? b : c);
}

TEST_F(RodInARoom, LastTargetDoorOrSleepMakesTheRandomWayDoNothing) {
  StartRod();
  for (RodTarget t : {RodTarget::DOOR, RodTarget::SLEEP}) {
    rod->state = RodState::IDLE;
    // Cleared first, so that a waypoint chosen in spite of the last target would be seen.
    rod->lastWaypoint = {};
    rod->lastTarget = t;
    rod->StartRandomWay();
    EXPECT_EQ(rod->state, RodState::IDLE);
    EXPECT_FALSE(rod->lastWaypoint);
  }
}

// The checks at 1.9 s and 2.1 s enclose the two seconds of reeling before he drops. The strong hit
// belongs to a knock-out that comes without a hit first.
TEST_F(RodInARoom, APaintBallOnTheHeadStunsHimThenKnocksHimOutWithoutTheStrongHit) {
  StartRod();
  rod->OnGetHit("BolaPintura");
  EXPECT_EQ(rod->state, RodState::HIT);
  EXPECT_EQ(SoundCount("rod_pain"), 1);
  Run(1.9);
  EXPECT_EQ(rod->state, RodState::HIT);
  Run(0.2);
  EXPECT_EQ(rod->state, RodState::DEAD);
  EXPECT_EQ(SoundCount("hit_strong"), 0) << "he was already reeling";
  EXPECT_FLOAT_EQ(rod->sleepTime, 60);
  // One second more than the sleep time, so that he has got up by the check.
  Run(61);
  EXPECT_EQ(rod->state, RodState::IDLE) << "he gets up after a minute";
}

TEST_F(RodInARoom, AStoneOnTheHeadStunsHimSixToTenSecondsThenHeGoesBackToWork) {
  StartRod();
  rod->OnGetHit("Piedra");
  EXPECT_EQ(rod->state, RodState::HIT);
  // Just short of the shortest stun of six seconds. The wait below allows 8 s more, which passes
  // the longest one of ten.
  Run(5.9);
  EXPECT_EQ(rod->state, RodState::HIT);
  ASSERT_TRUE(RunUntil([&] { return rod->state != RodState::HIT; }, 8));
  EXPECT_EQ(rod->state, RodState::IDLE);
}

TEST_F(RodInARoom, AKnockOutWithoutAHitPlaysTheStrongHitAndASecondOneRestartsTheWait) {
  StartRod();
  // Stops the test when there are no bodies, since the next line takes the first of them.
  ASSERT_FALSE(rod->ragdollJoints.empty()) << "bodies on his model's bones";
  engine::Rigidbody* hips = rod->ragdollJoints.front().rb.get();
  ASSERT_NE(hips, nullptr);
  // Kept from before the fall, to measure afterwards how far the hips have moved.
  const engine::Vec3 rest = hips->transform()->localPosition();
  rod->StartRagdoll();
  EXPECT_EQ(rod->state, RodState::DEAD);
  EXPECT_EQ(SoundCount("hit_strong"), 1);
  EXPECT_FALSE(hips->isKinematic) << "he falls as a ragdoll";
  Run(1);
  EXPECT_GT(glm::length(hips->transform()->localPosition() - rest), 0.05f) << "his hips dropped";
  // The second knock-out comes at 31 s and the check at 76 s, when the first minute would be over.
  // The new one ends near 91 s, within the 20 s allowed below.
  Run(30);
  rod->StartRagdoll();
  Run(45);
  EXPECT_EQ(rod->state, RodState::DEAD) << "the second knock-out counts its minute afresh";
  ASSERT_TRUE(RunUntil([&] { return rod->state != RodState::DEAD; }, 20));
  EXPECT_EQ(rod->state, RodState::IDLE);
  EXPECT_TRUE(hips->isKinematic) << "the animated body is back";
  EXPECT_LT(rod->feetPosition().y, 0.2f) << "he gets up on the floor where he lay";
}

// A limp body comes to rest: every bone on the floor, none through it, and all
// of them asleep a few seconds after the fall rather than twitching the minute away.
TEST_F(RodInARoom, KnockedOutHeComesToRestOnTheFloorAndHisBonesFallAsleep) {
  StartRod();
  ASSERT_EQ(rod->ragdollJoints.size(), 12u);
  rod->StartRagdoll();
  // Far less than the minute he lies there, so the bones must settle by themselves and not because
  // he gets up.
  Run(8);
  for (const RagDollItem& bone : rod->ragdollJoints) {
    engine::Rigidbody* rb = bone.rb.get();
    ASSERT_NE(rb, nullptr);
    const std::string name = rb->gameObject()->name();
    EXPECT_TRUE(rb->IsSleeping()) << name << " still turns at " << glm::length(rb->angularVelocity()) << " rad/s";
    // The centre of mass is used because it shows where the body itself lies, whereas a bone's
    // origin sits at its joint.
    const float y = rb->worldCenterOfMass().y;
    EXPECT_GT(y, 0.0f) << name << " sank through the floor";
    EXPECT_LT(y, 0.6f) << name << " is not lying down";
  }
  EXPECT_EQ(rod->state, RodState::DEAD);
}

// Both limits are exclusive. At 6 nothing happens, at 6.1 and at 12 he cries out and carries on,
// and at 12.1 he goes down without the cry.
TEST_F(RodInARoom, TheKartHurtsHimAboveSixAndKnocksHimOutOnlyAboveTwelve) {
  StartRod();
  PlayerStandIn& p = Player({0, 0, -10});
  p.inKart = true;
  struct Case {
    float speed;
    int pains;
    RodState after;
  };
  const Case cases[] = {
      {6, 0, RodState::IDLE}, {6.1f, 1, RodState::IDLE}, {12, 1, RodState::IDLE}, {12.1f, 0, RodState::DEAD}};
  // All cases hit the same Rod in turn, so the one that knocks him out has to come last. Sounds
  // add up over the run, which is why the count before each contact is taken off.
  for (const Case& c : cases) {
    const int before = SoundCount("rod_pain");
    rod->OnKartContact(c.speed);
    EXPECT_EQ(SoundCount("rod_pain") - before, c.pains) << c.speed;
    EXPECT_EQ(rod->state, c.after) << c.speed;
  }
}

// The start room beside an open yard: the player stands in the room in plain view.
class RodBesideTheStartRoom : public RodFixture {
 protected:
  // The yard spans z -15 to 5 and the start room z 5 to 15, meeting without a wall between them.
  // Nothing but the zone can hide a player in the start room from him.
  void SetUp() override {
    RodFixture::SetUp();
    Floor();
    yard = Zone("Yard", {0, 1.5f, -5}, {30, 3, 20});
    Waypoint(yard, "Y1", {-5, 0, -8});
    Waypoint(yard, "Y2", {5, 0, -8});
    startRoom = Zone<WayPointsStartRoomZone>("StartRoom", {0, 1.5f, 10}, {30, 3, 10});
    Waypoint(startRoom, "R1", {0, 0, 10});
    StartPoint({0, 0, 0});
  }
  WayPointsZoneBehaviour* yard = nullptr;
  WayPointsZoneBehaviour* startRoom = nullptr;
};

TEST_F(RodBesideTheStartRoom, APlayerInTheStartRoomIsNeverSeenEvenInPlainView) {
  StartRod();
  PlayerStandIn& p = Player({0, 0, 6});
  p.zone = startRoom;
  Run(3);
  EXPECT_FALSE(rod->canSeePlayer);
  EXPECT_FALSE(rod->playerInFov);
  EXPECT_NE(rod->state, RodState::FOLLOWING_PLAYER);
  EXPECT_EQ(scene->GetRandomZone(), yard) << "the start room is never a destination";
}

// The chase begins at z 4, still in the yard. The player then moves to z 9 with the zone changed
// in the same moment, so he loses sight because of the room and not the distance.
TEST_F(RodBesideTheStartRoom, AChaseLostInTheStartRoomEndsInIdleNotASearch) {
  StartRod();
  PlayerStandIn& p = Player({0, 0, 4});
  p.zone = yard;
  ASSERT_TRUE(RunUntilState(RodState::FOLLOWING_PLAYER, 1));
  p.MoveTo({0, 0, 9});
  p.zone = startRoom;
  ASSERT_TRUE(RunUntil([&] { return rod->state != RodState::FOLLOWING_PLAYER; }, 5));
  EXPECT_EQ(rod->state, RodState::IDLE);
}

// A door in a wall across the room, on the way to the only other waypoint.
struct DoorStandIn : engine::Component, RodDoor {
  // Stands in for a real door with just the two states he asks about and a count of how often he
  // used it.
  bool open = false;
  bool locked = false;
  int interactions = 0;
  // A locked door does not count as closed here, so it is never offered to him as one he could
  // open.
  bool ClosedForRod() const override { return !open && !locked; }
  bool LockedWithKey() const override { return locked; }
  // Turns the door over on each call, so the first opens it and the second closes it. Opening
  // lifts it by 3 m, from a centre of 1.1 m to 4.1 m, which puts its lower edge at 3 m and leaves
  // the way free. Closing brings it back to the same place.
  void InteractForRod() override {
    open = !open;
    ++interactions;
    // As a container does when it starts to move.
    GameEvents::Of(engine()).noiseMade.Invoke({transform()->position(), 2.5f, "Door"});
    // An open door stands out of the way.
    transform()->SetPosition(transform()->position() + engine::Vec3(0, open ? 3.0f : -3.0f, 0));
  }
  engine::Collider* DoorCollider() const override { return GetComponent<engine::BoxCollider>(); }
};

class RodAndADoor : public RodFixture {
 protected:
  void SetUp() override {
    RodFixture::SetUp();
    Floor();
    // Each wall piece is 7 m long and ends 0.6 m from the middle, which leaves a gap of 1.2 m that
    // the door fills exactly.
    Solid("WallLeft", {5, 1.5f, -4.1f}, {0.2f, 3, 7});
    Solid("WallRight", {5, 1.5f, 4.1f}, {0.2f, 3, 7});
    engine::GameObject* d = engine->CreateObject("Door");
    d->SetTag("Door");
    d->transform()->SetPosition({5, 1.1f, 0});
    d->AddComponent<engine::BoxCollider>()->size = {0.1f, 2.2f, 1.2f};
    door = d->AddComponent<DoorStandIn>();
    room = Zone("Room", {0, 1.5f, 0}, {30, 3, 30});
    near = Waypoint(room, "Near", {1, 0, 0});
    far = Waypoint(room, "Far", {10, 0, 0});
    StartPoint({1, 0, 0});
  }
  // Off on patrol from the near waypoint: the far one, past the door, is the other choice.
  void PatrolToTheFarSide() {
    // Turned by 90 degrees he faces +X, towards the door and the far waypoint behind it.
    StartRod(90);
    rod->state = RodState::IDLE;
    rod->lastTarget = RodTarget::RANDOM;
    // The last waypoint is not chosen again while the zone has another, so naming the near one
    // leaves only the far one.
    rod->lastWaypoint = near;
    rod->StartRandomWay();
    ASSERT_EQ(rod->lastWaypoint.get(), far);
  }
  WaypointBehaviour* near = nullptr;
  WayPointsZoneBehaviour* room = nullptr;
  WaypointBehaviour* far = nullptr;
  DoorStandIn* door = nullptr;
};

// The count of uses marks the stages. At the first he must still be on his side of x 5, at the
// second past it. The door also makes a noise each time, and he must go on to the far waypoint all
// the same.
TEST_F(RodAndADoor, OnPatrolHeOpensTheClosedDoorWalksThroughAndClosesItASecondAfterUnmovedByItsCreak) {
  PatrolToTheFarSide();
  ASSERT_TRUE(RunUntil([&] { return door->interactions == 1; }, 15)) << RodStateName(rod->state);
  EXPECT_LT(rod->feetPosition().x, 5.0f) << "opened from his side";
  ASSERT_TRUE(RunUntil([&] { return door->interactions == 2; }, 6)) << "closed behind him";
  EXPECT_GT(rod->feetPosition().x, 5.0f);
  EXPECT_FALSE(door->open);
  ASSERT_TRUE(RunUntil([&] { return FlatDistance(rod->feetPosition(), {10, 0, 0}) < 0.4f; }, 15));
}

// He sets out for the same waypoint as before, but the door never counts as closed for him. After
// ten seconds he has not used it and is still on the near side.
TEST_F(RodAndADoor, ADoorLockedWithAKeyIsLeftAlone) {
  door->locked = true;
  PatrolToTheFarSide();
  Run(10);
  EXPECT_EQ(door->interactions, 0);
  EXPECT_LT(rod->feetPosition().x, 5.0f);
}

}  // namespace
}  // namespace velorin::test
