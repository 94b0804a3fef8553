/*
 * Gives each test an empty folder with a path for settings.json in it, and gathers the messages
 * logged at Warning or above. The folder name joins the process id and the test name, so tests run
 * in parallel processes do not share files. TearDown removes the sink first because it writes into
 * this object, then deletes the folder with whatever the test left there.
 */
#pragma once
// A fresh folder for a settings file, and the warnings and errors logged.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace engine::testing {

class SettingsFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = std::filesystem::temp_directory_path() / ("velorin-settings-" + std::to_string(::getpid()) + "-" +
                                                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    path = (dir / "settings.json").string();
    Log::SetConsole(false);
    sink = Log::AddSink([this](LogLevel l, std::string_view, std::string_view m) {
      if (l >= LogLevel::Warning) warnings.emplace_back(m);
    });
  }
  void TearDown() override {
    Log::RemoveSink(sink);
    Log::SetConsole(true);
    std::filesystem::remove_all(dir);
  }
  void WriteRaw(const std::string& text) { std::ofstream(path, std::ios::binary) << text; }
  std::string ReadRaw(const std::string& file) const {
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
  }
  std::vector<std::string> Listing() const {
    std::vector<std::string> names;
    for (auto& e : std::filesystem::directory_iterator(dir)) names.push_back(e.path().filename().string());
    // Directory iteration has no fixed order, so the names are sorted to let tests compare them
    // with a literal list.
    std::sort(names.begin(), names.end());
    return names;
  }

  std::filesystem::path dir;
  std::string path;
  std::vector<std::string> warnings;
  int sink = 0;
};

}  // namespace engine::testing
