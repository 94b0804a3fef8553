/*
 * Runs each test against its own Engine and collects log lines of Warning level or above in
 * warnings as "category: message". SetUp adds the log sink before building the engine and TearDown
 * removes it after the engine is gone, so messages logged during construction and destruction are
 * caught too.
 */
#pragma once
// A fresh engine per test, with log lines recorded instead of printed.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"

namespace engine::testing {

class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetConsole(false);
    sink_ = Log::AddSink([this](LogLevel level, std::string_view cat, std::string_view msg) {
      if (level < LogLevel::Warning) return;
      std::string line(cat);
      line.append(": ").append(msg);
      warnings.push_back(std::move(line));
    });
    engine = std::make_unique<Engine>();
  }
  void TearDown() override {
    engine.reset();
    Log::RemoveSink(sink_);
    Log::SetConsole(true);
  }
  void Frames(int n) { engine->Run(n, 1.0f / 60.0f); }

  std::unique_ptr<Engine> engine;
  std::vector<std::string> warnings;

 private:
  int sink_ = 0;
};

}  // namespace engine::testing
