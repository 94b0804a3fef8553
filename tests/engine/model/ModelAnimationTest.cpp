// A model's animation played by the animator and by legacy clip playback:
// the bones' local transforms at chosen times are the file's keys, in our
// axes; events come at their authored times; a speed parameter scales a state.

#include <gtest/gtest.h>

#include "ModelFixture.h"
#include "engine/core/Transform.h"
#include "engine/motion/AnimationEventReceiver.h"
#include "engine/motion/AnimationSystem.h"
#include "engine/motion/Animator.h"
#include "engine/motion/LegacyAnimation.h"

namespace engine::testing {
namespace {

// Plays the column's "wave" clip through Animator and through LegacyAnimation and compares the
// bones with poses worked out by hand. The fixture writes the model file and installs motion
// before the model library. Each test adds its components to an inactive object, wakes it and
// steps the engine to chosen times. StepCounter sits on the same object and notes the clock
// whenever a "Step" event reaches it.
struct StepCounter : Component, AnimationEventReceiver {
  std::vector<double> times;
  StepCounter() {
    // Records the time of the frame that fired the event, not the authored time, so the two can
    // differ by up to a frame.
    AddAnimationEvent("Step", [this] { times.push_back(engine().clock().time); });
  }
};

class ModelAnimation : public ModelTest {
 protected:
  void SetUp() override {
    // The base comes first: it empties the assets folder and creates the engine that the next
    // lines use.
    ModelTest::SetUp();
    TwoBoneColumn().Write(assets / "models/column.glb");
    InstallMotion(*engine);
    Install();
  }
  static AnimationClip Wave() {
    AnimationClip clip;
    clip.name = "wave";
    clip.model = "models/column.glb";
    return clip;
  }
  // Needs an object that carries a ModelRenderer, as Show makes it; the renderer is not checked
  // for null.
  Transform* Bone(GameObject* o, const std::string& name) { return o->GetComponent<ModelRenderer>()->Node(name); }
  // Takes a point on the engine's clock, not a duration: RunTo(1.25) after RunTo(1.0) adds only 15
  // frames. The 1e-6 absorbs rounding, so that a clock a hair short of the target does not cost an
  // extra step.
  void RunTo(double seconds) {
    while (engine->clock().time + 1e-6 < seconds) engine->Step(1.0f / 60.0f);
  }
};

// The file's +X is our -X; its turn about +Z is our turn the other way.
struct Pose {
  double time;
  // The lower bone slides one metre a second towards our -X, so at 1.5 s it is at -1.5.
  float lowerX;
  float upperDegrees;  // about our Z
  // Still 1.0 at 0.5 s although it is 1.5 at 1 s; a blended track would already be part of the way
  // up.
  float upperY;
};

TEST_F(ModelAnimation, TheAnimatorPutsTheBonesWhereTheFileSaysAtEachTime) {
  GameObject* o = Show("models/column.glb");
  auto* animator = o->AddComponent<Animator>();
  animator->controller.states.push_back({"wave", Wave(), 1.0f, ""});
  o->SetActive(true);
  ASSERT_TRUE(Bone(o, "Upper"));
  EXPECT_FLOAT_EQ(animator->currentStateLength(), 2.0f) << "the clip's length is the file's";
  for (const Pose& p : {Pose{0.5, -0.5f, -45, 1.0f}, Pose{1.0, -1.0f, -90, 1.5f}, Pose{1.5, -1.5f, -45, 1.5f}}) {
    RunTo(p.time);
    EXPECT_NEAR(Bone(o, "Lower")->localPosition().x, p.lowerX, 1e-3f) << "at " << p.time;
    const Quat want = glm::angleAxis(glm::radians(p.upperDegrees), Vec3(0, 0, 1));
    // A quaternion and its negative are the same turn, hence the abs. The dot is the cosine of
    // half the angle between them, so 0.99999 allows about half a degree.
    EXPECT_GT(std::abs(glm::dot(Bone(o, "Upper")->localRotation(), want)), 0.99999f) << "at " << p.time;
    EXPECT_NEAR(Bone(o, "Upper")->localPosition().y, p.upperY, 1e-4f) << "at " << p.time << ": a step key holds";
  }
  // The streamed text is evaluated only when the check fails, so front() is not called on an empty
  // list.
  EXPECT_TRUE(problems.empty()) << problems.front();
}

TEST_F(ModelAnimation, LegacyPlaybackTakesTheSameClipAndItsAuthoredEvents) {
  GameObject* o = Show("models/column.glb");
  auto* counter = o->AddComponent<StepCounter>();
  auto* legacy = o->AddComponent<LegacyAnimation>();
  AnimationClip clip = Wave();
  clip.events = {{0.5f, "Step"}, {1.5f, "Step"}};
  legacy->clips.push_back(clip);
  o->SetActive(true);
  ASSERT_TRUE(legacy->Play("wave"));
  RunTo(1.0);
  EXPECT_NEAR(Bone(o, "Lower")->localPosition().x, -1.0f, 1e-3f);
  // Half a second past the end of the two-second clip.
  RunTo(2.5);
  EXPECT_FALSE(legacy->IsPlaying()) << "it does not loop";
  EXPECT_NEAR(Bone(o, "Lower")->localPosition().x, -2.0f, 1e-4f) << "and holds its last pose";
  ASSERT_EQ(counter->times.size(), 2u);
  EXPECT_NEAR(counter->times[0], 0.5, 1.0 / 60 + 1e-6);
  EXPECT_NEAR(counter->times[1], 1.5, 1.0 / 60 + 1e-6);
}

TEST_F(ModelAnimation, ASpeedParameterScalesTheStateSoTheCycleFollowsThePace) {
  GameObject* o = Show("models/column.glb");
  auto* animator = o->AddComponent<Animator>();
  AnimationClip clip = Wave();
  clip.loop = true;
  animator->controller.parameters.push_back({"pace", AnimatorParameterType::Float, 1.0f});
  // The last value names the parameter that multiplies the state's speed.
  animator->controller.states.push_back({"walk", clip, 1.0f, "pace"});
  o->SetActive(true);
  animator->SetFloat("pace", 0.5f);
  // One second at pace 0.5 plays 0.5 s of the clip, and its 2 s take 2 / 0.5 = 4 s.
  RunTo(1.0);
  EXPECT_NEAR(Bone(o, "Lower")->localPosition().x, -0.5f, 1e-3f) << "half pace: half a metre in a second";
  EXPECT_FLOAT_EQ(animator->currentStateLength(), 4.0f);
  animator->SetFloat("pace", 2.0f);
  // A quarter of a second at pace 2 adds 0.5 s to the 0.5 s already played, which gives x = -1: a
  // new pace goes on from the current place and does not restart the clip.
  RunTo(1.25);
  EXPECT_NEAR(Bone(o, "Lower")->localPosition().x, -1.0f, 1e-3f);
}

TEST_F(ModelAnimation, AClipTheFileLacksIsReportedOnceAndPlaysNothing) {
  GameObject* o = Show("models/column.glb", Vec3(0), "Rod");
  auto* animator = o->AddComponent<Animator>();
  AnimationClip clip = Wave();
  // The take, when set, is what is looked up in the file; the clip's own name "wave" appears in
  // the message only as a label.
  clip.take = "dance";
  animator->controller.states.push_back({"dance", clip, 1.0f, ""});
  o->SetActive(true);
  RunTo(1.0);
  EXPECT_EQ(ProblemsMentioning("Rod Animator: clip 'wave' from models/column.glb: the file has no animation 'dance'"),
            1)
      << (problems.empty() ? "" : problems.front());
  EXPECT_FLOAT_EQ(Bone(o, "Lower")->localPosition().x, 0.0f);
}

}  // namespace
}  // namespace engine::testing
