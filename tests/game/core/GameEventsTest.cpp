// The event hub: listeners hear what is raised while they live, and a
// listener that goes stops hearing, so a manager of a closed scene or of an
// ended test is never called.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "game/antagonist/RodBehaviour.h"
#include "game/core/GameEvents.h"
#include "game/services/AnalyticsManager.h"

namespace velorin {
namespace {

// Stands in for the rod and keeps just the tag of a noise; the base handler is not called, so the
// test sees delivery through the hub and none of the reaction.
class Ears : public RodBehaviour {
 public:
  std::vector<std::string> heard;
  void AddNoise(engine::Vec3, float, const std::string& tag) override { heard.push_back(tag); }
};

class GameEventsTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::Log::SetConsole(false); }
  void TearDown() override {
    // The engine goes while the console is still off, so lines logged by its destruction are not
    // printed.
    engine.reset();
    engine::Log::SetConsole(true);
  }
  std::unique_ptr<engine::Engine> engine = std::make_unique<engine::Engine>();
  GameEvents& events() { return GameEvents::Of(*engine); }
};

TEST_F(GameEventsTest, OneHubPerEngineMadeOnFirstUse) {
  GameEvents* first = &events();
  EXPECT_EQ(&events(), first);
  EXPECT_EQ(engine->GetSystem<GameEvents>(), first);
}

TEST_F(GameEventsTest, ConnectionsEndWithTheirOwnerAndOnDisconnect) {
  std::vector<int> calls;
  {
    EventConnections scoped;
    scoped.Connect(events().captureBegun, [&] { calls.push_back(1); });
    // Adding 10 tells the two listeners apart in `calls` and shows that the argument came through:
    // CASETA is 2, so it gives 12.
    scoped.Connect(events().sceneArrived, [&](GameScene s) { calls.push_back(10 + int(s)); });
    events().captureBegun.Invoke();
    events().sceneArrived.Invoke(GameScene::CASETA);
  }
  // The owner went with its block, so this raise must add nothing to `calls`.
  events().captureBegun.Invoke();
  EXPECT_EQ(calls, (std::vector<int>{1, 12}));
  EXPECT_EQ(events().captureBegun.listenerCount(), 0);

  EventConnections kept;
  kept.Connect(events().playerHidden, [&] { calls.push_back(2); });
  kept.DisconnectAll();
  events().playerHidden.Invoke();
  EXPECT_EQ(calls.size(), 2u);
  EXPECT_FALSE(kept.connected());
}

TEST_F(GameEventsTest, RodHearsANoiseAndADestroyedRodHearsNothing) {
  auto* rod = engine->CreateObject("Rod")->AddComponent<Ears>();
  events().noiseMade.Invoke({{1, 0, 2}, 4, "HardSurface"});
  EXPECT_EQ(rod->heard, (std::vector<std::string>{"HardSurface"}));
  engine->Destroy(rod->gameObject());
  // The object is torn down during a step, and its listener is expected to be gone after it.
  engine->Step(1 / 60.0f);
  EXPECT_EQ(events().noiseMade.listenerCount(), 0);
  events().noiseMade.Invoke({{0, 0, 0}, 1, "Grass"});  // nobody hears, nothing breaks
}

TEST_F(GameEventsTest, AnalyticsCountsASolvedPuzzleAndALifeLostNotAFreeCapture) {
  auto* analytics = engine->CreateObject("Analytics")->AddComponent<AnalyticsManager>();
  events().puzzleSolved.Invoke(PuzleName::PLACE_ROPE);
  // The flag says whether the capture cost a life: the first is free and must raise no event, the
  // second becomes the DayOver.
  events().captureCounted.Invoke({GameScene::BARRIO, false, 3});
  events().captureCounted.Invoke({GameScene::CASETA, true, 2});
  std::vector<std::string> names;
  for (const auto& e : analytics->service()->raised()) names.push_back(e.name);
  EXPECT_EQ(names, (std::vector<std::string>{"SolvePuzzle", "DayOver"}));
}

}  // namespace
}  // namespace velorin
