/*
 * Builds one cut-scene in code and checks it in two ways: evaluated at chosen times, and played
 * frame by frame. Evaluating poses the actor, door and cameras without firing cues, while playing
 * also sends sounds and messages, which the fixture collects through a sound hook and a script
 * beside the player. The tests compare both with the times written into the tracks.
 */
#include <gtest/gtest.h>

#include "../core/EngineFixture.h"
#include "engine/core/Transform.h"
#include "engine/motion/AnimationEventReceiver.h"
#include "engine/motion/TimelinePlayer.h"

namespace engine::testing {
namespace {

// Sits on the same object as the player and records the messages that reach it.
struct Director : Component, AnimationEventReceiver {
  std::vector<std::string> calls;
  Director() {
    AddAnimationEventWithArgs("ShowMessage", [this](const AnimationEvent& e) { calls.push_back(e.stringParameter); });
  }
};

// A cut-scene: an actor walks 0..10 along X from 1 s to 3 s, a door is on
// from 2 s to 4 s, camera A films 0..3 s and camera B 3..6 s, a sound at
// 1.5 s and a message at 2.5 s.
class Timelines : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine->GetSystem<AnimationSystem>();
    actor = engine->CreateObject("Actor")->transform();
    // The walk covers 0 to 10, so -1 can only mean that the actor has not been touched.
    actor->SetLocalPosition(Vec3(-1, 0, 0));
    door = engine->CreateObject("Door");
    camA = engine->CreateObject("CamA");
    camB = engine->CreateObject("CamB");
    // The cameras start off and the door stays on, the opposite of how the timeline leaves them at
    // 6 s, so restoring them can be seen.
    camA->SetActive(false);
    camB->SetActive(false);
    GameObject* holder = engine->CreateObject("Scene");
    director = holder->AddComponent<Director>();
    player = holder->AddComponent<TimelinePlayer>();

    TimelineAsset& t = player->timeline;
    AnimationClip walk;
    walk.name = "walk";
    walk.curves.push_back(ClipCurve{"", ClipProperty::PositionX, AnimationCurve::Linear(0, 0, 2, 10)});
    // The clip has a duration of 0 and then lasts as long as its own keys, 2 s, which puts the
    // walk between 1 s and 3 s.
    t.animationTracks.push_back(AnimationTrack{actor, {TimelineClip{1, 0, 0, walk}}});
    t.activationTracks.push_back(ActivationTrack{door, {TimeRange{2, 4}}, PostPlayback::Revert});
    t.cameraTracks.push_back(CameraTrack{{CameraShot{0, 3, camA}, CameraShot{3, 6, camB}}});
    t.audioTracks.push_back(AudioTrack{{SoundCue{1.5f, "door_creak", door->transform()}}});
    // The receiver is left empty, so the message goes to the player's own object.
    t.signalTracks.push_back(SignalTrack{{TimelineSignal{2.5f, {}, "ShowMessage", "intro_msg"}}});
    AnimationSystem::Of(*engine).SetSoundHook([this](const std::string& group, const Vec3& at) {
      sounds.push_back(group);
      soundAt = at;
    });
    // Set after the cue was built: the cue refers to the transform, so the sound must come from
    // where the door is when it fires.
    door->transform()->SetPosition(Vec3(0, 0, 7));
  }

  Transform* actor = nullptr;
  GameObject* door = nullptr;
  GameObject* camA = nullptr;
  GameObject* camB = nullptr;
  Director* director = nullptr;
  TimelinePlayer* player = nullptr;
  std::vector<std::string> sounds;
  Vec3 soundAt{0};
};

struct Expected {
  double time;
  float actorX;
  bool door;
  bool camA;
  bool camB;
};

TEST_F(Timelines, EvaluatedAtATimeEveryTrackIsWhereItBelongs) {
  // No duration is authored, so it is the latest end among the tracks, camera B's at 6 s.
  EXPECT_FLOAT_EQ(player->duration(), 6.0f);
  player->Evaluate(0.5);  // before the walk: the actor is left alone
  EXPECT_FLOAT_EQ(actor->localPosition().x, -1.0f);
  EXPECT_FALSE(door->activeSelf());
  EXPECT_TRUE(camA->activeSelf());

  // In any order: nothing depends on what was evaluated before.
  const Expected cases[] = {
      {5.0, 10, false, false, true},   {2.0, 5, true, true, false},   {3.5, 10, true, false, true},
      {1.5, 2.5f, false, true, false}, {6.0, 10, false, false, true}, {3.0, 10, true, false, true},
  };
  // A range includes its start and not its end: the door is on at 2.0, and at 3.0 camera B has
  // replaced A. At 6.0, the end of the timeline, the last shot still holds.
  for (const Expected& e : cases) {
    player->Evaluate(e.time);
    EXPECT_NEAR(actor->localPosition().x, e.actorX, 1e-4f) << "at " << e.time;
    EXPECT_EQ(door->activeSelf(), e.door) << "at " << e.time;
    EXPECT_EQ(camA->activeSelf(), e.camA) << "at " << e.time;
    EXPECT_EQ(camB->activeSelf(), e.camB) << "at " << e.time;
    EXPECT_EQ(player->time(), e.time);
  }
  // Evaluating is not playing: no sound, no message.
  EXPECT_TRUE(sounds.empty());
  EXPECT_TRUE(director->calls.empty());
  EXPECT_FALSE(player->isPlaying());
}

TEST_F(Timelines, PlayingFiresCuesOnceAndStopsAtTheEndRestoringWhatItChanged) {
  int stops = 0;
  player->stopped.AddListener([&] { ++stops; });
  player->Play();
  // Two seconds pass the sound at 1.5 s but not the message at 2.5 s.
  engine->RunFor(2, 1 / 60.0f);
  EXPECT_EQ(sounds, std::vector<std::string>{"door_creak"});
  EXPECT_EQ(soundAt, Vec3(0, 0, 7));
  EXPECT_TRUE(director->calls.empty());
  engine->RunFor(1, 1 / 60.0f);
  EXPECT_EQ(director->calls, std::vector<std::string>{"intro_msg"});
  EXPECT_TRUE(door->activeSelf());
  engine->RunFor(3.1, 1 / 60.0f);
  EXPECT_FALSE(player->isPlaying());
  EXPECT_EQ(stops, 1);
  EXPECT_EQ(sounds.size(), 1u);
  EXPECT_EQ(director->calls.size(), 1u);
  // Cameras and the reverting door get back their states from before.
  EXPECT_FALSE(camA->activeSelf());
  EXPECT_FALSE(camB->activeSelf());
  EXPECT_TRUE(door->activeSelf());
  // The walk is not undone: the actor keeps its final pose.
  EXPECT_FLOAT_EQ(actor->localPosition().x, 10.0f);
}

TEST_F(Timelines, ALongFrameStillFiresWhatItStepsOver) {
  // Raises the limit on frame time, which could otherwise cut the 2.7 s step short. The walk is
  // then 1.7 s in, at 1.7 * 5 = 8.5.
  engine->clock().maximumDeltaTime = 5;
  player->Play();
  engine->Step(2.7f);
  EXPECT_EQ(sounds.size(), 1u);
  EXPECT_EQ(director->calls.size(), 1u);
  EXPECT_NEAR(actor->localPosition().x, 8.5f, 1e-3f);
}

TEST_F(Timelines, LoopingFiresEachPassAndSettingTheTimeSkipsWhatItJumpsOver) {
  player->wrapMode = TimelineWrap::Loop;
  // Jumping to 2 s passes over the sound at 1.5 s, which must not fire because of it.
  player->SetTime(2.0);
  player->Play();
  engine->RunFor(5, 1 / 60.0f);  // 2 -> 6 -> 1: the message once, the sound not yet again
  EXPECT_TRUE(player->isPlaying());
  EXPECT_EQ(director->calls.size(), 1u);
  EXPECT_TRUE(sounds.empty());
  // From 1 s to 1.6 s in the second pass, which now crosses the sound.
  engine->RunFor(0.6, 1 / 60.0f);
  EXPECT_EQ(sounds.size(), 1u);
  player->Stop();
  EXPECT_EQ(player->time(), 0.0);
}

TEST_F(Timelines, ATrackWithoutATargetIsSkippedWithOneWarning) {
  player->timeline.animationTracks.push_back(AnimationTrack{});
  // Evaluated twice, so a warning per call would make two. The actor's own track must still work
  // beside the empty one.
  player->Evaluate(2);
  player->Evaluate(3);
  EXPECT_EQ(warnings.size(), 1u);
  EXPECT_NEAR(actor->localPosition().x, 10, 1e-4f);
}

}  // namespace
}  // namespace engine::testing
