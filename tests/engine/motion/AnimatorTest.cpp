/*
 * Runs an Animator on a small character and checks the states, poses, events and warnings that
 * come out. Helper functions build clips in code, and the fixture turns a list of states into a
 * character with a bone hierarchy and a script that records the events it receives. The tests then
 * step the engine by a known number of frames and compare with values worked out from clip lengths
 * and speeds. Unless a test gives a frame time, 30 frames make half a second.
 */
#include <gtest/gtest.h>

#include <limits>

#include "../core/EngineFixture.h"
#include "engine/core/Transform.h"
#include "engine/motion/AnimationEventReceiver.h"
#include "engine/motion/Animator.h"

namespace engine::testing {
namespace {

// As an outgoing tangent this holds a key's value until the next key, which an on/off curve needs.
constexpr float kStep = std::numeric_limits<float>::infinity();

ClipCurve Curve(std::string path, ClipProperty property, AnimationCurve curve) {
  return ClipCurve{std::move(path), property, std::move(curve)};
}

AnimationClip Clip(std::string name, float length, bool loop, std::vector<ClipCurve> curves = {},
                   std::vector<AnimationEvent> events = {}) {
  AnimationClip c;
  c.name = std::move(name);
  c.length = length;
  c.loop = loop;
  c.curves = std::move(curves);
  c.events = std::move(events);
  return c;
}

AnimationEvent Event(float time, std::string function, std::string text = {}) {
  AnimationEvent e;
  e.time = time;
  e.function = std::move(function);
  e.stringParameter = std::move(text);
  return e;
}

// The character's script: counts steps and remembers hits.
struct Feet : Component, AnimationEventReceiver {
  int steps = 0;
  std::vector<std::string> hits;
  // Runs inside the event callback, after the step is counted, so a test can call back into the
  // animator while it is firing events. It may stay empty.
  std::function<void()> onStep;
  Feet() {
    AddAnimationEvent("OnStep", [this] {
      ++steps;
      if (onStep) onStep();
    });
    AddAnimationEventWithArgs("OnHit", [this](const AnimationEvent& e) { hits.push_back(e.stringParameter); });
  }
};

class Animators : public EngineTest {
 protected:
  // Builds Rod/Hips/Leg with the script and the animator on Rod, so clip paths start below Rod. No
  // frame is run here, which lets a test add parameters and transitions before the first one. A
  // further call points the members at the new character.
  Animator* MakeCharacter(std::vector<AnimatorState> states) {
    character = engine->CreateObject("Rod");
    Transform* hips = engine->CreateObject("Hips", character->transform())->transform();
    leg = engine->CreateObject("Leg", hips)->transform();
    feet = character->AddComponent<Feet>();
    auto* a = character->AddComponent<Animator>();
    a->controller.states = std::move(states);
    return a;
  }
  GameObject* character = nullptr;
  Transform* leg = nullptr;
  Feet* feet = nullptr;
};

// One playback run: the clip and its event, then the length and number of frames, and how often
// the event must fire.
struct EventCase {
  const char* what;
  float clipLength;
  bool loop;
  float eventTime;
  float frame;
  int frames;
  int expected;
};

TEST_F(Animators, AnEventFiresOncePerPassAlsoWhenALongFrameStepsOverIt) {
  // The expected counts follow from the total time. Ten frames of 0.3 s make 3 s and cross 0.5,
  // 1.5 and 2.5, so 3. Three such frames make 0.9 s, nine passes of a 0.1 s clip, so 9. An event
  // at time 0 fires at 0, 1 and 2 within 2.5 s, while one at the end fires at 1 and 2 within 2.4
  // s.
  const EventCase cases[] = {
      {"looping, short frames", 1.0f, true, 0.5f, 1 / 60.0f, 180, 3},
      {"looping, long frames", 1.0f, true, 0.5f, 0.3f, 10, 3},
      {"looping, one frame spans three passes", 0.1f, true, 0.05f, 0.3f, 3, 9},
      {"looping, at the start of each pass", 1.0f, true, 0.0f, 1 / 60.0f, 150, 3},
      {"looping, at the end of each pass", 1.0f, true, 1.0f, 0.3f, 8, 2},
      {"once, short frames", 1.0f, false, 0.5f, 1 / 60.0f, 180, 1},
      {"once, at its end, long frames", 1.0f, false, 1.0f, 0.3f, 10, 1},
  };
  for (const EventCase& c : cases) {
    Animator* a = MakeCharacter({{"Walk", Clip("walk", c.clipLength, c.loop, {}, {Event(c.eventTime, "OnStep")})}});
    engine->Run(c.frames, c.frame);
    EXPECT_EQ(feet->steps, c.expected) << c.what;
    EXPECT_TRUE(a->IsInState("Walk"));
    GameObject::Destroy(character);
    // A step of zero length gives the engine a turn to deal with the destroyed character before
    // the next case makes its own.
    engine->Step(0);
  }
  EXPECT_TRUE(warnings.empty());
}

TEST_F(Animators, EventsCarryTheirArgumentsAndUnhandledOnesWarnOnce) {
  MakeCharacter({{"Attack", Clip("attack", 1, true, {}, {Event(0.2f, "OnHit", "left"), Event(0.4f, "OnScream")})}});
  // In 2.5 s the loop passes 0.2, 1.2 and 2.2, hence three hits. OnScream comes round three times
  // too but may warn once.
  engine->RunFor(2.5);
  EXPECT_EQ(feet->hits, (std::vector<std::string>{"left", "left", "left"}));
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("OnScream"), std::string::npos);
}

TEST_F(Animators, CrossFadeBlendsToTheNamedStateOverItsDuration) {
  Animator* a = MakeCharacter({
      {"Idle", Clip("idle", 1, true, {Curve("", ClipProperty::PositionX, AnimationCurve::Constant(0, 1, 0))})},
      {"Run", Clip("run", 2, true, {Curve("", ClipProperty::PositionX, AnimationCurve::Constant(0, 2, 10))}), 2},
  });
  engine->Run(3);
  EXPECT_EQ(a->currentStateName(), "Idle");
  ASSERT_TRUE(a->CrossFade("Run", 0.5f));
  EXPECT_EQ(a->currentStateName(), "Run");
  EXPECT_TRUE(a->IsInTransition());
  EXPECT_FLOAT_EQ(a->currentStateLength(), 1.0f);  // a 2 s clip at speed 2
  // 15 frames are 0.25 s, half of the fade, so the constant poses 0 and 10 mix to 5.
  engine->Run(15);
  EXPECT_NEAR(character->transform()->localPosition().x, 5.0f, 1e-3f);
  engine->Run(15);
  EXPECT_FLOAT_EQ(character->transform()->localPosition().x, 10.0f);
  EXPECT_FALSE(a->IsInTransition());
  // The fade took 0.5 s, in which speed 2 plays 1 s of the 2 s clip. The new state's time
  // therefore runs from the start of the fade, not from its end.
  EXPECT_NEAR(a->currentNormalizedTime(), 0.5f, 1e-3f);
  EXPECT_TRUE(a->CrossFade("Run", 0.5f));  // already there: nothing changes
  EXPECT_NEAR(a->currentNormalizedTime(), 0.5f, 1e-3f);
  EXPECT_FALSE(a->CrossFade("Fly", 0.5f));
  EXPECT_EQ(a->currentStateName(), "Run");
  // The one warning comes from the unknown state "Fly"; fading to the current state is no error.
  EXPECT_EQ(warnings.size(), 1u);
}

TEST_F(Animators, ClipsAnimateBonesByPath) {
  MakeCharacter({{"Kick", Clip("kick", 1, false,
                               {Curve("Hips/Leg", ClipProperty::RotationX, AnimationCurve::Linear(0, 0, 1, 90)),
                                Curve("Hips/Leg", ClipProperty::ScaleY, AnimationCurve::Linear(0, 1, 1, 2)),
                                Curve("Hips/Tail", ClipProperty::PositionY, AnimationCurve::Linear(0, 0, 1, 1)),
                                Curve("Hips", ClipProperty::Active,
                                      AnimationCurve({Keyframe{0, 1, 0, kStep}, Keyframe{0.8f, 0, 0, 0}}))})}});
  // Half a second in, the linear curves are half way: 45 degrees and a scale of 1.5. Hips goes off
  // at 0.8 s.
  engine->Run(30);
  EXPECT_NEAR(leg->localEulerAngles().x, 45.0f, 0.1f);
  EXPECT_NEAR(leg->localScale().y, 1.5f, 1e-3f);
  EXPECT_TRUE(leg->parent()->gameObject()->activeSelf());
  // 70 frames in all, past the end of the 1 s clip. The leg still had 18 degrees to go when Hips
  // went off, so bones below an inactive object must go on being animated.
  engine->Run(40);
  EXPECT_NEAR(leg->localEulerAngles().x, 90.0f, 0.1f);  // held at the end
  EXPECT_FALSE(leg->parent()->gameObject()->activeSelf());
  ASSERT_EQ(warnings.size(), 1u);  // the missing tail, once
  EXPECT_NE(warnings[0].find("Hips/Tail"), std::string::npos);
}

TEST_F(Animators, ParametersDriveTransitionsAndTriggersAreUsedUp) {
  Animator* a = MakeCharacter({
      {"Idle", Clip("idle", 1, true)},
      {"Walk", Clip("walk", 1, true)},
      {"Attack", Clip("attack", 0.5f, false)},
  });
  a->controller.parameters = {{"Speed", AnimatorParameterType::Float},
                              {"Attack", AnimatorParameterType::Trigger},
                              {"Dead", AnimatorParameterType::Bool}};
  // An empty source state means the transition can start from whichever state is current. Attack
  // has no conditions and leaves by exit time alone, at 1.0 of its length.
  a->controller.transitions = {
      {"Idle", "Walk", {{"Speed", ConditionMode::Greater, 0.1f}}, 0},
      {"Walk", "Idle", {{"Speed", ConditionMode::Less, 0.1f}}, 0},
      {"", "Attack", {{"Attack", ConditionMode::If}}, 0.1f},
      {"Attack", "Idle", {}, 0.1f, true, 1.0f},
  };
  engine->Run(2);
  EXPECT_EQ(a->currentStateName(), "Idle");
  a->SetFloat("Speed", 1);
  engine->Run(1);
  EXPECT_EQ(a->currentStateName(), "Walk");
  a->SetFloat("Speed", 0);
  // Walk to Idle and the trigger's transition both qualify in the next frame, and Attack must be
  // the state that results.
  a->SetTrigger("Attack");
  engine->Run(1);
  EXPECT_EQ(a->currentStateName(), "Attack");
  EXPECT_FALSE(a->GetBool("Attack"));
  // Attack lasts 0.5 s, or 30 frames. It must still be current 21 frames after the trigger was
  // set, and gone after 36.
  engine->Run(20);
  EXPECT_EQ(a->currentStateName(), "Attack");
  engine->Run(15);  // past its length: the exit-time transition
  EXPECT_EQ(a->currentStateName(), "Idle");

  a->SetFloat("Sped", 1);
  a->SetFloat("Sped", 2);
  // Speed is a Float, so setting it as a Bool is refused and its value stays 0.
  a->SetBool("Speed", true);
  EXPECT_EQ(a->GetFloat("Speed"), 0.0f);
  EXPECT_EQ(warnings.size(), 2u);  // the unknown name once, the wrong type once
}

TEST_F(Animators, AnEventMaySwitchStates) {
  Animator* a = MakeCharacter({
      {"Attack", Clip("attack", 1, false, {}, {Event(0.5f, "OnStep")})},
      {"Idle", Clip("idle", 1, true)},
  });
  // Changes state while the animator is still firing events from the old one, which it has to
  // survive.
  feet->onStep = [a] { a->CrossFade("Idle", 0.2f); };
  engine->RunFor(0.6);
  EXPECT_EQ(a->currentStateName(), "Idle");
  EXPECT_EQ(feet->steps, 1);
  // Two more seconds would show the old clip firing its event again.
  engine->RunFor(2);
  EXPECT_EQ(feet->steps, 1);
}

TEST_F(Animators, GameTimeHoldsUnderTimeScaleZeroUnlessSetToRealTime) {
  Animator* a = MakeCharacter({{"Walk", Clip("walk", 1, true)}});
  engine->clock().timeScale = 0;
  // Frames still run at time scale zero, but they carry no game time, so the clip stays at exactly
  // 0.
  engine->Run(30);
  EXPECT_EQ(a->currentNormalizedTime(), 0.0f);
  a->unscaledTime = true;
  engine->Run(30);
  EXPECT_NEAR(a->currentNormalizedTime(), 0.5f, 1e-3f);
}

}  // namespace
}  // namespace engine::testing
