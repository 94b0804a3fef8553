// Rod's shipped template on his model: every state the antagonist plays,
// each clip found in rod.glb, his eye where sight rays start, and the
// events his code waits for at the times the model was made with.

#include <gtest/gtest.h>

#include "engine/core/Transform.h"
#include "engine/model/ModelRenderer.h"
#include "engine/motion/AnimationEventReceiver.h"
#include "engine/motion/Animator.h"
#include "engine/render/SkinnedMesh.h"
#include "engine/scene/SceneAssets.h"
#include "game/GameSystems.h"
#include "game/GameTemplates.h"
#include "game/antagonist/RodBehaviour.h"

namespace velorin {
namespace {

struct EventLog : engine::Component, engine::AnimationEventReceiver {
  std::vector<std::pair<std::string, double>> events;
  EventLog() {
    for (const char* name : {"StartFreezeParticles", "FinishedFreezingPlayer", "PlayStepSound"})
      AddAnimationEvent(name, [this, name] { events.emplace_back(name, engine().clock().time); });
  }
};

class RodTemplate : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetConsole(false);
    sink_ = engine::Log::AddSink([this](engine::LogLevel level, std::string_view cat, std::string_view msg) {
      if (level >= engine::LogLevel::Warning) problems.push_back(std::string(cat) + ": " + std::string(msg));
    });
    engine = std::make_unique<engine::Engine>();
    engine::AudioOptions audio;
    audio.silent = true;
    audio.sampleRate = 8000;
    InstallGameSystems(*engine, VELORIN_TEST_ASSETS, audio);
    rod = engine::Instantiate(kRodTemplate, nullptr, {0, 0, 0}, engine::math::Euler(0, 0, 0));
    ASSERT_TRUE(rod);
    rod->SetActive(true);  // he waits parked until a scene starts him
    animator = rod->GetComponent<engine::Animator>();
    ASSERT_TRUE(animator);
    log = rod->AddComponent<EventLog>();
  }
  void TearDown() override {
    engine.reset();
    engine::Log::RemoveSink(sink_);
    engine::Log::SetConsole(true);
  }
  void RunFor(double seconds) { engine->RunFor(seconds); }

  std::unique_ptr<engine::Engine> engine;
  engine::GameObject* rod = nullptr;
  engine::Animator* animator = nullptr;
  EventLog* log = nullptr;
  std::vector<std::string> problems;

 private:
  int sink_ = 0;
};

TEST_F(RodTemplate, HasEveryStateOfHisAnimationTableOnTheModelsClipsAndHisEye) {
  for (const char* state :
       {"idle_normal", "idle_crouch",   "walk_slow",        "walk_fast",       "run",       "walk_crouch",
        "attack",      "attack_crouch", "open_single_door", "open_doubledoor", "idle_look", "scare",
        "start_sleep", "sleep",         "end_sleep",        "start_hit",       "hit",       "end_hit",
        "stairs_up",   "stairs_down"}) {
    ASSERT_TRUE(animator->Play(state)) << state;
    EXPECT_GT(animator->currentStateLength(), 0.3f) << state << ": its clip came from rod.glb";
  }
  auto* model = rod->GetComponent<engine::ModelRenderer>();
  ASSERT_TRUE(model && model->Node("Eye") && model->Node("Head"));
  EXPECT_TRUE(model->Node("Eye")->IsChildOf(model->Node("Head")));
  EXPECT_GT(model->Node("Eye")->position().y, 1.7f) << "his eyes are near the top of a tall man";
  EXPECT_EQ(engine->FindObjectsOfType<engine::SkinnedMesh>().size(), 1u);
  EXPECT_TRUE(animator->IsInState("stairs_down"));
  EXPECT_TRUE(problems.empty()) << problems.front();
}

TEST_F(RodTemplate, TheAttackFiresItsTwoEventsInOrderAtTheirTimes) {
  animator->Play("attack");
  RunFor(2.5);
  std::vector<std::pair<std::string, double>> attack;
  for (const auto& e : log->events)
    if (e.first != "PlayStepSound") attack.push_back(e);
  ASSERT_EQ(attack.size(), 2u);
  EXPECT_EQ(attack[0].first, "StartFreezeParticles");
  EXPECT_NEAR(attack[0].second, 0.9, 1.0 / 60 + 1e-6);
  EXPECT_EQ(attack[1].first, "FinishedFreezingPlayer");
  EXPECT_NEAR(attack[1].second, 2.0, 1.0 / 60 + 1e-6);
}

TEST_F(RodTemplate, AWalkCycleKeepsItsStepsToThePaceHeMoves) {
  // walk_slow is made for 0.7 m/s, a step every 0.65 s; at 1.4 m/s it plays
  // twice as fast: steps at 0, 0.325, 0.65 and 0.975 s.
  // His mind off: it would set the pace from how fast he moves (here not at all).
  rod->GetComponent<RodBehaviour>()->SetEnabled(false);
  animator->SetFloat("moveSpeed", 1.4f);
  animator->Play("walk_slow");
  RunFor(1.2);
  std::vector<double> steps;
  for (const auto& e : log->events)
    if (e.first == "PlayStepSound") steps.push_back(e.second);
  ASSERT_EQ(steps.size(), 4u);
  EXPECT_NEAR(steps[3] - steps[1], 0.65, 1.0 / 60 + 1e-6);
}

}  // namespace
}  // namespace velorin
