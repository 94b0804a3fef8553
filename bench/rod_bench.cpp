// What Rod costs a frame in the neighbourhood: his decision tick (sight and
// attack rays, the cone, posture and door rays) and his movement along his
// path, each measured on its own. The tick runs every 0.2 s (every 12th
// frame at 60 Hz), the movement every frame.
#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/physics/CapsuleCollider.h"
#include "game/GameSystems.h"
#include "game/antagonist/ChasedPlayer.h"
#include "game/antagonist/RodBehaviour.h"
#include "game/antagonist/RodSceneController.h"

namespace {

// A player standing in the street: sight rays find his capsule.
class StreetPlayer : public velorin::ChasedPlayer {
 public:
  explicit StreetPlayer(engine::GameObject* body) : body_(body) { ClaimChasedPlayer(); }
  ~StreetPlayer() { ReleaseChasedPlayer(); }
  engine::Vec3 FeetPoint() const override { return body_->transform()->position() - engine::Vec3(0, 0.65f, 0); }
  engine::Vec3 EyePoint() const override { return body_->transform()->position() + engine::Vec3(0, 1.1f, 0); }
  engine::Vec3 BodyPoint() const override { return body_->transform()->position(); }
  engine::Vec3 SightPoint() const override { return body_->transform()->position() + engine::Vec3(0, 0.4f, 0); }
  bool InKart() const override { return false; }
  bool KartPoint(engine::Vec3&) const override { return false; }
  float KartSpeed() const override { return 0; }
  bool ClimbingLadder() const override { return false; }
  bool Hidden() const override { return false; }
  velorin::WayPointsZoneBehaviour* Zone() const override { return nullptr; }
  bool KnowsHeIsChased() const override { return false; }
  void StopChasingMusic() override {}
  bool HidingPlacePoint(engine::Vec3&) const override { return false; }
  void PulledOutOfHiding() override {}
  void LookAtRod(const engine::Transform*, float) override {}
  void KeepLookingAt(const engine::Vec3&) override {}

 private:
  engine::GameObject* body_;
};

struct Neighbourhood {
  engine::Engine e;
  velorin::RodBehaviour* rod = nullptr;
  std::unique_ptr<StreetPlayer> player;

  bool Load(benchmark::State& state) {
    engine::Log::SetConsole(false);
    engine::AudioOptions audio;
    audio.silent = true;
    velorin::GameSystems systems = velorin::InstallGameSystems(e, VELORIN_BENCH_ASSETS, audio);
    if (!systems.assets->LoadScene("scenes/Barrio.json") || !velorin::RodSceneController::instance) {
      state.SkipWithError("the neighbourhood does not load");
      return false;
    }
    for (int i = 0; i < 3; ++i) e.Step(1 / 60.f);  // the mesh is built, the zones register
    velorin::RodSceneController::instance->StartRodInNewScene();
    rod = velorin::RodBehaviour::instance;
    if (!rod) {
      state.SkipWithError("no Rod");
      return false;
    }
    // The player far down the street, in front of him but out of reach.
    engine::GameObject* body = e.CreateObject("Player");
    body->SetTag("Player");
    auto* capsule = body->AddComponent<engine::CapsuleCollider>();
    capsule->height = 1.2f;
    capsule->radius = 0.2f;
    body->transform()->SetPosition(rod->feetPosition() + rod->transform()->forward() * 8.0f + engine::Vec3(0, 0.8f, 0));
    player = std::make_unique<StreetPlayer>(body);
    return true;
  }
};

void BM_RodDecisionTick(benchmark::State& state) {
  Neighbourhood n;
  if (!n.Load(state)) return;
  n.e.Step(1 / 60.f);
  for (auto _ : state) {
    // A tick that sees the player without chasing him, so every tick does the same work.
    n.rod->state = velorin::RodState::IDLE;
    n.rod->IA();
  }
  state.SetLabel("one decision tick, every 0.2 s");
}
BENCHMARK(BM_RodDecisionTick)->Unit(benchmark::kMicrosecond);

void BM_RodMovementFrame(benchmark::State& state) {
  Neighbourhood n;
  if (!n.Load(state)) return;
  n.player.reset();  // nobody to see: he patrols
  n.rod->StartRandomWay();
  for (int i = 0; i < 30; ++i) n.e.Step(1 / 60.f);  // the path is planned and he walks
  for (auto _ : state) {
    if (!n.rod->hasPath() || n.rod->reachedDestination()) {
      state.PauseTiming();
      n.rod->state = velorin::RodState::IDLE;
      n.rod->StartRandomWay();
      n.rod->canMove = true;
      n.e.Step(1 / 60.f);
      state.ResumeTiming();
    }
    n.rod->Update();
  }
  state.SetLabel("one frame of walking his path");
}
BENCHMARK(BM_RodMovementFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
