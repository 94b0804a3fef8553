#pragma once
// What the game's test fixtures share: the log recorded instead of printed,
// a headless engine on the stepped clock, and a silent audio manager on the
// game's sound bank.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

#include "engine/audio/AudioManager.h"
#include "engine/core/Engine.h"

namespace velorin::test {

struct LogLine {
  engine::LogLevel level;
  std::string category;
  std::string message;
};

// The game's sound bank, mixed in memory.
inline engine::AudioOptions SilentAudio() {
  engine::AudioOptions audio;
  audio.libraryPath = std::string(VELORIN_TEST_ASSETS) + "/audio/sounds.json";
  audio.silent = true;
  audio.sampleRate = 8000;
  return audio;
}

class GameTestFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetConsole(false);
    sink_ = engine::Log::AddSink([this](engine::LogLevel level, std::string_view category, std::string_view message) {
      OnLogLine({level, std::string(category), std::string(message)});
    });
  }
  void TearDown() override {
    engine.reset();
    engine::Log::RemoveSink(sink_);
    engine::Log::SetConsole(true);
  }

  // Every line logged while the test runs; a fixture keeps what it checks.
  virtual void OnLogLine(const LogLine& /*line*/) {}

  // A headless engine, replacing any earlier one.
  engine::Engine& MakeEngine(engine::EngineOptions options = {}) {
    engine.reset();
    options.headless = true;
    engine = std::make_unique<engine::Engine>(options);
    return *engine;
  }
  engine::AudioManager* AddSilentAudio() {
    return engine->AddSystem(std::make_unique<engine::AudioManager>(*engine, SilentAudio()));
  }

  std::unique_ptr<engine::Engine> engine;

 private:
  int sink_ = 0;
};

}  // namespace velorin::test
