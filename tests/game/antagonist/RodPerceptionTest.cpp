// Rod's senses and his animation table as plain functions, by tables of cases.

#include <gtest/gtest.h>

#include "game/antagonist/RodAnimationTable.h"
#include "game/antagonist/RodPerception.h"

namespace velorin::rod {
namespace {

TEST(RodHearing, ANoiseIsHeardWhenTheWayItDoesNotCoverIsWithinTheSum) {
  struct Case {
    float distanceToRod, noiseDistance, sum;
    bool heard;
    const char* why;
  };
  const Case cases[] = {
      {3, 4, 0, true, "within the noise's own reach"},
      {8, 4, 4, true, "an empty sum plus this noise: twice its reach"},
      {8.5f, 4, 4, false, "just past twice its reach"},
      {20, 4, 16, true, "recent noises widen the reach"},
      {20, 4, 15.9f, false, "not quite"},
      {500, 1, 50, true, "a sum of 50 hears at any distance: the excess stops at 50"},
      {500, 1, 49, false, "below 50 the far noise is lost"},
  };
  for (const Case& c : cases) EXPECT_EQ(NoiseIsHeard(c.distanceToRod, c.noiseDistance, c.sum), c.heard) << c.why;
}

// The surface changes only what is added to the sum, while the noise keeps its full 4 m of reach.
// Any tag tried here other than Grass, the empty one included, adds the whole 4.
TEST(RodHearing, GrassHalvesWhatANoiseAddsButNotItsReach) {
  EXPECT_FLOAT_EQ(NoiseBySurface("Grass", 4), 2);
  for (const char* tag : {"HardSurface", "StonesFloor", "", "Untagged"})
    EXPECT_FLOAT_EQ(NoiseBySurface(tag, 4), 4) << tag;
  // On grass with an empty sum a noise of 4 m reaches 4 + 2 = 6 m.
  EXPECT_TRUE(NoiseIsHeard(6, 4, NoiseBySurface("Grass", 4)));
  // 6.5 - 4 leaves 2.5 uncovered, more than the 2 that grass adds.
  EXPECT_FALSE(NoiseIsHeard(6.5f, 4, NoiseBySurface("Grass", 4)));
}

// One call takes off 3.5 and then clamps: 10 gives 6.5, 2 gives 0 instead of -1.5, and 100 gives
// 96.5, which is cut to 40.
TEST(RodHearing, TheSumDecaysByThreeAndAHalfASecondAndStaysWithinNoughtToForty) {
  EXPECT_FLOAT_EQ(DecayNoise(10), 6.5f);
  EXPECT_FLOAT_EQ(DecayNoise(2), 0);
  EXPECT_FLOAT_EQ(DecayNoise(0), 0);
  EXPECT_FLOAT_EQ(DecayNoise(100), 40) << "a long burst is remembered as 40 at most";
}

// The second and third points lie a centimetre before and behind the plane through his eyes, far
// out to the sides, so a narrower cone would fail here.
TEST(RodSight, TheConeIsHalfTheWorldInFrontOfHisEyes) {
  const engine::Vec3 eye{0, 1.8f, 0}, forward{0, 0, 1};
  struct Case {
    engine::Vec3 point;
    bool inside;
  };
  const Case cases[] = {{{0, 1, 5}, true}, {{5, 1, 0.01f}, true}, {{-5, 1, -0.01f}, false}, {{0, 1, -3}, false}};
  for (const Case& c : cases) EXPECT_EQ(InViewCone(eye, forward, c.point), c.inside) << c.point.x << "," << c.point.z;
}

// The first argument is the tag of what the sight ray hit, the second whether the player is
// driving. Driving makes the kart count as him but does not let Rod see through a wall.
TEST(RodSight, OnlyThePlayerOrTheKartHeDrivesCountsAsSeen) {
  EXPECT_TRUE(HitIsPlayer("Player", false));
  EXPECT_FALSE(HitIsPlayer("Kart", false));
  EXPECT_TRUE(HitIsPlayer("Kart", true));
  EXPECT_FALSE(HitIsPlayer("", false)) << "nothing hit";
  EXPECT_FALSE(HitIsPlayer("HardSurface", true)) << "a wall between them";
}

TEST(RodAnimations, EachAnimationPlaysItsStateAndSetsItsSpeedByPostureAndMode) {
  struct Case {
    RodAnimation animation;
    StandUpState posture;
    GameMode mode;
    const char* state;
    float speed;  // -1: keeps the speed it had
  };
  // Posture can change both the clip and the speed, and mode the speed alone: RUN is 2.8 standing
  // in HARD, but crouching it becomes walk_crouch at 0.8, or 1.5 in EXTREME. Climbing stairs while
  // crouched has no clip, shown by an empty state.
  const auto S = StandUpState::STANDUP, C = StandUpState::CROUCH;
  const Case cases[] = {
      {RodAnimation::WALK, S, GameMode::NORMAL, "walk_slow", 0.7f},
      {RodAnimation::WALK_FAST, S, GameMode::NORMAL, "walk_fast", 1.5f},
      {RodAnimation::RUN, S, GameMode::HARD, "run", 2.8f},
      {RodAnimation::RUN, C, GameMode::HARD, "walk_crouch", 0.8f},
      {RodAnimation::RUN, C, GameMode::EXTREME, "walk_crouch", 1.5f},
      {RodAnimation::IDLE, S, GameMode::NORMAL, "idle_normal", -1},
      {RodAnimation::IDLE, C, GameMode::NORMAL, "idle_crouch", -1},
      {RodAnimation::SLEEP, S, GameMode::NORMAL, "start_sleep", 0},
      {RodAnimation::HIT, S, GameMode::NORMAL, "start_hit", 0},
      {RodAnimation::ATTACK, C, GameMode::NORMAL, "attack_crouch", -1},
      {RodAnimation::STAIRS_UP, S, GameMode::NORMAL, "stairs_up", 1.5f},
      {RodAnimation::STAIRS_UP, C, GameMode::NORMAL, "", -1},
  };
  for (const Case& c : cases) {
    AnimationChoice choice = ChooseAnimation(c.animation, c.posture, c.mode, false);
    EXPECT_EQ(choice.state, c.state) << int(c.animation);
    // An unset speed is read as -1, which keeps it distinct from 0, a real speed that stops him
    // for sleeping and being hit.
    EXPECT_EQ(choice.speed.value_or(-1), c.speed) << c.state;
  }
  EXPECT_EQ(ChooseAnimation(RodAnimation::OPENING, S, GameMode::NORMAL, true).state, "open_doubledoor");
  EXPECT_EQ(ChooseAnimation(RodAnimation::OPENING, S, GameMode::NORMAL, false).state, "open_single_door");
  EXPECT_FLOAT_EQ(ChooseAnimation(RodAnimation::SCARE, S, GameMode::NORMAL, false).fade, 1.0f);
  EXPECT_EQ(ChaseAnimation(GameMode::GHOST), RodAnimation::WALK_FAST);
  EXPECT_EQ(ChaseAnimation(GameMode::EXTREME), RodAnimation::RUN);
}

// The crouching capsule is 0.4 high, so the radius of 0.3 passed in would give caps 0.6 across. It
// has to shrink to 0.2 or less, which the last check holds.
TEST(RodAnimations, ThePostureSetsTheCapsule) {
  engine::AgentCapsule standing = CapsuleFor(StandUpState::STANDUP, 0.3f);
  EXPECT_FLOAT_EQ(standing.height, 1.55f);
  EXPECT_FLOAT_EQ(standing.center.y, 0.75f);
  engine::AgentCapsule crouching = CapsuleFor(StandUpState::CROUCH, 0.3f);
  EXPECT_FLOAT_EQ(crouching.height, 0.4f);
  EXPECT_FLOAT_EQ(crouching.center.y, 0.28f);
  EXPECT_LE(crouching.radius * 2, crouching.height) << "no capsule shorter than its caps";
}

}  // namespace
}  // namespace velorin::rod
