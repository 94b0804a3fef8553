// The files that grow as the game runs (the log, analytics.jsonl) keep only
// their last few megabytes: past the limit the file becomes FILE.1.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>

#include "engine/core/AnalyticsService.h"
#include "engine/core/Log.h"

namespace engine::testing {
namespace {
namespace fs = std::filesystem;

// Gives the last line, or an empty string when the file is empty or cannot be opened.
std::string LastLine(const fs::path& file) {
  std::ifstream in(file);
  std::string line, last;
  while (std::getline(in, line)) last = line;
  return last;
}

TEST(CappedFiles, PastTheLimitTheFileMovesToDotOneAndTheNewestLinesStay) {
  // Small enough to be passed more than once. The log's bare texts with their newlines come to 70
  // + 720 + 8100 = 8890 bytes for 1000 lines, more than the file and its copy may hold together
  // (8192).
  constexpr std::uint64_t kLimit = 4096;
  struct Case {
    const char* name;
    // Opens the file with the limit, and returns how to write line i.
    std::function<std::function<void(int)>(const std::string& path)> open;
    std::function<void()> close;
  };
  // Declared outside the table because the open, write and close functions of the analytics case
  // all work on this one pointer.
  std::unique_ptr<AnalyticsService> analytics;
  const Case cases[] = {
      {"log",
       [](const std::string& path) {
         // Keeps 1000 test lines off the console; close turns it on again for the tests that
         // follow.
         Log::SetConsole(false);
         Log::OpenFile(path, kLimit);
         return [](int i) { Log::Info("Test", "line " + std::to_string(i)); };
       },
       [] {
         Log::CloseFile();
         Log::SetConsole(true);
       }},
      {"analytics",
       [&](const std::string& path) {
         analytics = std::make_unique<AnalyticsService>(path, kLimit);
         return std::function<void(int)>([&](int i) { analytics->CustomEvent("Event", {{"n", std::to_string(i)}}); });
       },
       [&] { analytics.reset(); }},
  };
  for (const Case& c : cases) {
    const fs::path dir = fs::temp_directory_path() / ("velorin-capped-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path file = dir / "out.txt";
    // 12289 bytes, three times the limit, so the file is already too long when it is opened.
    std::ofstream(file) << std::string(kLimit * 3, 'x') << "\n";  // left by an older run
    auto write = c.open(file.string());
    for (int i = 0; i < 1000; ++i) write(i);
    // Closed before anything is measured, so that the sizes are final and no open file is left in
    // the directory being removed.
    c.close();
    EXPECT_LE(fs::file_size(file), kLimit) << c.name;
    ASSERT_TRUE(fs::exists(dir / "out.txt.1")) << c.name;
    // The older run's 12289 bytes would fail this, so a later move has to replace the first
    // FILE.1.
    EXPECT_LE(fs::file_size(dir / "out.txt.1"), kLimit) << c.name << ": the older run's file went by too";
    EXPECT_NE(LastLine(file).find("999"), std::string::npos) << c.name << ": " << LastLine(file);
    std::size_t files = 0;
    for (auto& e : fs::directory_iterator(dir)) files += e.is_regular_file();
    EXPECT_EQ(files, 2u) << c.name << ": one file and one older copy, no more";
    fs::remove_all(dir);
  }
}

TEST(CappedFiles, AnalyticsKeepsOnlyTheLatestEventsInMemory) {
  AnalyticsService a("");
  for (int i = 0; i < 10000; ++i) a.CustomEvent("Event", {{"n", std::to_string(i)}});
  ASSERT_EQ(a.raised().size(), AnalyticsService::kKeptInMemory);
  EXPECT_EQ(a.raised().back().params.at("n"), "9999");
  // The oldest events go first: with K kept, numbers 10000 - K to 9999 remain.
  EXPECT_EQ(a.raised().front().params.at("n"), std::to_string(10000 - AnalyticsService::kKeptInMemory));
}

}  // namespace
}  // namespace engine::testing
