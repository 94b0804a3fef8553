/*
 * Checks that the motion module's registered types can be filled from scene data and then work.
 * Type registration and the motion systems are set up first; most tests then load the same
 * Motion.json, find an object by name and compare its component with the authored values. Several
 * go on to step the engine, which shows that the loaded data drives playback and not just that it
 * was stored. The expected numbers mirror the data file, so the two have to change together.
 */
#include "engine/motion/MotionTypes.h"

#include <gtest/gtest.h>

#include "../ModuleTypesFixture.h"
#include "engine/motion/AnimationSystem.h"
#include "engine/motion/Animator.h"
#include "engine/motion/Ease.h"
#include "engine/motion/LegacyAnimation.h"
#include "engine/motion/TimelinePlayer.h"
#include "engine/motion/TweenAnimation.h"

namespace engine::testing {
namespace {

class MotionTypes : public ModuleTypesTest {
 protected:
  // Types are registered before the motion systems are installed. The loaded components need both:
  // the first to be created from data, the second to be played.
  void SetUp() override {
    SetUpTypes(RegisterMotionTypes);
    InstallMotion(*engine);
  }
};

TEST_F(MotionTypes, TheRegistrationsHaveNoProblems) {
  std::vector<std::string> faults = types.Problems();
  // The message is evaluated on failure alone, when the list has an entry, so front() is never
  // called on an empty list.
  EXPECT_TRUE(faults.empty()) << faults.front();
  for (const char* name : {"TweenAnimation", "Animator", "LegacyAnimation", "TimelinePlayer"})
    EXPECT_NE(types.FindComponent(name), nullptr) << name;
}

// Scene files and code that parses names (ParseEase, ParseClipProperty) must
// agree on every member's name.
TEST_F(MotionTypes, EnumMembersAreNamedAsTheModuleNamesThem) {
  const EnumInfo* ease = types.FindEnum(typeid(Ease));
  ASSERT_NE(ease, nullptr);
  // Comparing the count first catches an Ease that was added to the enum but not registered. The
  // loop then goes through the values from 0 and needs a name for each.
  ASSERT_EQ(ease->members.size(), std::size_t(kEaseCount));
  for (int i = 0; i < kEaseCount; ++i) {
    const std::string* name = ease->NameOf(i);
    ASSERT_NE(name, nullptr) << i;
    EXPECT_EQ(*name, EaseName(Ease(i)));
  }
  const EnumInfo* property = types.FindEnum(typeid(ClipProperty));
  ASSERT_NE(property, nullptr);
  // Active has to stay the last member, numbered without gaps from 0, for its value + 1 to be the
  // count. A property added after it means changing this line.
  ASSERT_EQ(property->members.size(), std::size_t(ClipProperty::Active) + 1);
  for (auto& [name, value] : property->members) EXPECT_EQ(name, ClipPropertyName(ClipProperty(value)));
}

TEST_F(MotionTypes, ATweenAnimationGetsEveryAuthoredField) {
  std::vector<GameObject*> r = LoadData("types/Motion.json");
  ASSERT_FALSE(r.empty());
  auto* tween = Root(r, "Door")->GetComponent<TweenAnimation>();
  ASSERT_NE(tween, nullptr);
  EXPECT_EQ(tween->type, TweenAnimationType::LocalRotate);
  EXPECT_EQ(tween->endValue, Vec3(0, 90, 0));
  EXPECT_EQ(tween->endAlpha, 0.5f);
  EXPECT_EQ(tween->duration, 0.5f);
  EXPECT_EQ(tween->delay, 0.25f);
  EXPECT_EQ(tween->ease, Ease::InOutBack);
  EXPECT_TRUE(tween->useCurve);
  // Evaluating the curve shows that its keys arrived, which useCurve alone would not.
  EXPECT_EQ(tween->curve.Evaluate(0.5f), 1.0f);
  EXPECT_EQ(tween->loops, -1);
  EXPECT_EQ(tween->loopType, LoopType::Yoyo);
  EXPECT_TRUE(tween->relative);
  EXPECT_TRUE(tween->unscaledTime);
  EXPECT_FALSE(tween->autoPlay);
  EXPECT_EQ(tween->vibrato, 5);
  EXPECT_EQ(tween->randomness, 45.0f);
  EXPECT_EQ(tween->rotateMode, RotateMode::FastBeyond360);
  // Delay and duration add up to 0.75 s, so one second is enough for a tween that wrongly started
  // by itself to be noticed.
  engine->RunFor(1);
  EXPECT_FALSE(tween->isPlaying()) << "autoPlay off holds it";
}

TEST_F(MotionTypes, AnAnimatorGetsItsControllerAndPlaysIt) {
  std::vector<GameObject*> r = LoadData("types/Motion.json");
  ASSERT_FALSE(r.empty());
  GameObject* rod = Root(r, "Rod");
  auto* animator = rod->GetComponent<Animator>();
  ASSERT_NE(animator, nullptr);
  EXPECT_EQ(animator->speed, 2.0f);
  EXPECT_TRUE(animator->unscaledTime);

  const AnimatorController& c = animator->controller;
  // The default is named rather than placed first: states[0] holds the walk clip. That lets the
  // playback check below tell the authored default from the first state.
  EXPECT_EQ(c.defaultState, "Idle");
  ASSERT_EQ(c.states.size(), 2u);
  const AnimationClip& walk = c.states[0].clip;
  EXPECT_EQ(walk.name, "walk");
  EXPECT_EQ(walk.length, 1.0f);
  EXPECT_TRUE(walk.loop);
  ASSERT_EQ(walk.curves.size(), 1u);
  EXPECT_EQ(walk.curves[0].path, "Hips");
  EXPECT_EQ(walk.curves[0].property, ClipProperty::PositionX);
  ASSERT_EQ(walk.events.size(), 1u);
  EXPECT_EQ(walk.events[0].time, 0.5f);
  EXPECT_EQ(walk.events[0].function, "OnStep");
  EXPECT_EQ(walk.events[0].stringParameter, "left");
  EXPECT_EQ(walk.events[0].floatParameter, 0.5f);
  EXPECT_EQ(walk.events[0].intParameter, 2);
  EXPECT_EQ(c.states[1].speed, 0.5f);
  EXPECT_EQ(c.states[0].speed, 1.0f) << "left out: the default";

  ASSERT_EQ(c.parameters.size(), 4u);
  EXPECT_EQ(c.parameters[1].type, AnimatorParameterType::Trigger);
  // Authored parameter values can be read before any frame has run. Speed starts at 0.25, below
  // the 0.5 that the first transition asks for, so the animator does not leave Idle by itself.
  EXPECT_EQ(animator->GetFloat("Speed"), 0.25f);
  EXPECT_EQ(animator->GetInteger("Level"), 3);
  EXPECT_TRUE(animator->GetBool("Asleep"));

  ASSERT_EQ(c.transitions.size(), 2u);
  EXPECT_EQ(c.transitions[0].conditions[0].mode, ConditionMode::Greater);
  EXPECT_EQ(c.transitions[0].conditions[0].threshold, 0.5f);
  EXPECT_EQ(c.transitions[0].duration, 0.0f);
  // An empty source is kept as authored and is not filled in with a state name.
  EXPECT_EQ(c.transitions[1].from, "");
  EXPECT_TRUE(c.transitions[1].hasExitTime);
  EXPECT_EQ(c.transitions[1].exitTime, 0.75f);
  EXPECT_EQ(c.transitions[1].duration, 0.25f) << "left out: the default";

  // The authored default state plays, not the first one, and a parameter
  // takes the authored transition.
  engine->Step(1 / 60.0f);
  EXPECT_EQ(animator->currentStateName(), "Idle");
  Transform* hips = Child(rod, "Hips")->transform();
  // The 30 degrees on Hips come from the Idle clip, so the state is really posing the bones and
  // not just reported as current.
  EXPECT_NEAR(math::ToEuler(hips->localRotation()).y, 30.0f, 1e-3f);
  // 1 is above the threshold of 0.5 and the transition has a duration of 0, so a single step is
  // enough to arrive in Walk.
  animator->SetFloat("Speed", 1);
  engine->Step(1 / 60.0f);
  EXPECT_EQ(animator->currentStateName(), "Walk");
}

TEST_F(MotionTypes, ALegacyAnimationGetsItsClipsAndPlaysTheDefault) {
  std::vector<GameObject*> r = LoadData("types/Motion.json");
  ASSERT_FALSE(r.empty());
  GameObject* camera = Root(r, "Camera");
  auto* legacy = camera->GetComponent<LegacyAnimation>();
  ASSERT_NE(legacy, nullptr);
  ASSERT_EQ(legacy->clips.size(), 2u);
  EXPECT_EQ(legacy->defaultClip, "rise");
  EXPECT_TRUE(legacy->playAutomatically);
  EXPECT_TRUE(legacy->unscaledTime);
  EXPECT_EQ(legacy->ClipLength("rise"), 4.0f);
  // The clip gives no length of its own, so the 1 s is taken from its keys.
  EXPECT_EQ(legacy->ClipLength("shake"), 1.0f) << "no length: its last key";
  EXPECT_EQ(legacy->clips[1].curves[0].curve.keys().size(), 2u);
  EXPECT_EQ(legacy->clips[1].curves[1].property, ClipProperty::Active);

  // No call to Play: playAutomatically together with defaultClip has to start "rise".
  engine->RunFor(1);
  EXPECT_EQ(legacy->playingClip(), "rise");
  EXPECT_NEAR(camera->transform()->localPosition().y, 2.0f, 0.1f);
}

TEST_F(MotionTypes, ATimelinePlayerGetsEveryTrackWithItsReferences) {
  std::vector<GameObject*> r = LoadData("types/Motion.json");
  ASSERT_FALSE(r.empty());
  GameObject* door = Root(r, "Door");
  GameObject* cutscene = Root(r, "Cutscene");
  GameObject* lamp = Child(cutscene, "Lamp");
  GameObject* camA = Child(cutscene, "CamA");
  GameObject* camB = Child(cutscene, "CamB");
  auto* player = cutscene->GetComponent<TimelinePlayer>();
  ASSERT_NE(player, nullptr);
  EXPECT_TRUE(player->playOnAwake);
  EXPECT_EQ(player->wrapMode, TimelineWrap::Hold);
  EXPECT_TRUE(player->unscaledTime);

  const TimelineAsset& t = player->timeline;
  EXPECT_EQ(t.duration, 6.0f);
  ASSERT_EQ(t.animationTracks.size(), 1u);
  // Door is a separate root, so this reference reaches outside the Cutscene hierarchy. Comparing
  // pointers proves it found the loaded object itself and not one that merely looks the same.
  EXPECT_EQ(t.animationTracks[0].target.get(), door->transform());
  ASSERT_EQ(t.animationTracks[0].clips.size(), 1u);
  const TimelineClip& swing = t.animationTracks[0].clips[0];
  EXPECT_EQ(swing.start, 1.0f);
  EXPECT_EQ(swing.duration, 2.0f);
  // Playback begins half a second into the clip, while start places it on the timeline.
  EXPECT_EQ(swing.clipIn, 0.5f);
  EXPECT_EQ(swing.clip.curves[0].property, ClipProperty::ScaleZ);
  ASSERT_EQ(t.activationTracks.size(), 1u);
  EXPECT_EQ(t.activationTracks[0].target.get(), lamp);
  ASSERT_EQ(t.activationTracks[0].ranges.size(), 2u);
  EXPECT_EQ(t.activationTracks[0].ranges[1].start, 4.0f);
  EXPECT_EQ(t.activationTracks[0].ranges[1].end, 5.0f);
  EXPECT_EQ(t.activationTracks[0].postPlayback, PostPlayback::Inactive);
  ASSERT_EQ(t.cameraTracks.size(), 1u);
  ASSERT_EQ(t.cameraTracks[0].shots.size(), 2u);
  EXPECT_EQ(t.cameraTracks[0].shots[1].camera.get(), camB);
  EXPECT_EQ(t.cameraTracks[0].shots[1].end, 6.0f);
  ASSERT_EQ(t.audioTracks.size(), 1u);
  ASSERT_EQ(t.audioTracks[0].cues.size(), 2u);
  EXPECT_EQ(t.audioTracks[0].cues[0].group, "door_creak");
  EXPECT_EQ(t.audioTracks[0].cues[0].at.get(), door->transform());
  // A reference left out stays empty and does not make loading fail.
  EXPECT_FALSE(t.audioTracks[0].cues[1].at) << "left out: the player's own position";
  ASSERT_EQ(t.signalTracks.size(), 1u);
  const TimelineSignal& signal = t.signalTracks[0].signals[0];
  EXPECT_EQ(signal.time, 2.5f);
  EXPECT_EQ(signal.receiver.get(), cutscene);
  EXPECT_EQ(signal.function, "ShowMessage");
  EXPECT_EQ(signal.parameter, "intro_msg");

  // It plays on its own, and the tracks act on the referenced objects.
  engine->RunFor(1);
  EXPECT_TRUE(player->isPlaying());
  EXPECT_TRUE(lamp->activeSelf());
  EXPECT_TRUE(camA->activeSelf());
  EXPECT_FALSE(camB->activeSelf());
  // Now at 3.5 s. The lamp is off because its second range starts at 4, and the second camera has
  // taken over. The swing ran from 1 s to 3 s, so a Z scale still above 1 shows that its last pose
  // is held.
  engine->RunFor(2.5f);
  EXPECT_FALSE(lamp->activeSelf());
  EXPECT_FALSE(camA->activeSelf());
  EXPECT_TRUE(camB->activeSelf());
  EXPECT_GT(door->transform()->localScale().z, 1.0f);
}

TEST_F(MotionTypes, TheLoadedComponentsSaveAndLoadBackUnchanged) {
  std::vector<GameObject*> r = LoadData("types/Motion.json");
  ASSERT_FALSE(r.empty());
  // Works on the objects loaded just above, so the load has to come first.
  ExpectRoundTrip();
  // Any problem noted while loading or saving fails the test, and the first one is printed.
  EXPECT_TRUE(problems.empty()) << problems.front();
}

}  // namespace
}  // namespace engine::testing
