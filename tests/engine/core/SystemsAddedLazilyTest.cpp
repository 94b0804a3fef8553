#include <gtest/gtest.h>

#include "EngineFixture.h"

namespace engine::testing {
namespace {

// Systems are often looked up lazily (Get adds one when missing); doing so
// inside another system's step must not break the engine's loop over them.
class Counter final : public EngineSystem {
 public:
  const char* systemName() const override { return "Counter"; }
  void LateUpdate() override { ++lateUpdates; }
  int lateUpdates = 0;
};

class AddsInLateUpdate final : public EngineSystem {
 public:
  explicit AddsInLateUpdate(Engine& e) : engine_(e) {}
  const char* systemName() const override { return "AddsInLateUpdate"; }
  void LateUpdate() override {
    for (int i = 0; i < 16 && added_ < 16; ++i, ++added_) engine_.AddSystem(std::make_unique<Counter>());
  }

 private:
  Engine& engine_;
  int added_ = 0;
};

TEST_F(EngineTest, ASystemAddedDuringAStepJoinsFromThenOn) {
  engine->AddSystem(std::make_unique<AddsInLateUpdate>(*engine));
  Frames(2);
  auto* first = engine->GetSystem<Counter>();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->lateUpdates, 2);  // added in frame 1 after its adder: stepped that frame too
}

}  // namespace
}  // namespace engine::testing
