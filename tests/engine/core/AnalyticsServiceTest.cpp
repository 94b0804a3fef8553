/*
 * Writes events to a file through AnalyticsService and reads them back with ReadFile. Services are
 * opened on the same path one after another, as successive runs of a game would do, and the inner
 * scopes close one before the file is touched again.
 */
#include "engine/core/AnalyticsService.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace engine::testing {
namespace {
namespace fs = std::filesystem;

struct AnalyticsFile : ::testing::Test {
  fs::path path = fs::temp_directory_path() / ("velorin-analytics-" + std::to_string(::getpid()) + ".jsonl");
  // Removed before as well as after, since services append and a leftover file would change the
  // event counts.
  void SetUp() override { fs::remove(path); }
  void TearDown() override { fs::remove(path); }
};

TEST_F(AnalyticsFile, EventsAreAppendedAndReadBack) {
  {
    AnalyticsService a(path.string());
    a.CustomEvent("StartGame", {{"GameMode", "HARD"}});
    a.CustomEvent("DayOver");
  }
  AnalyticsService again(path.string());
  again.CustomEvent("GameOver", {{"GameMode", "HARD"}});
  // The second service is still open here, so an event has to be in the file by the time
  // CustomEvent returns.
  auto events = AnalyticsService::ReadFile(path.string());
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0].name, "StartGame");
  EXPECT_EQ(events[0].params.at("GameMode"), "HARD");
  EXPECT_TRUE(events[1].params.empty());
  EXPECT_EQ(events[2].name, "GameOver");
}

TEST_F(AnalyticsFile, ATornLastLineIsSkippedAndClosedOff) {
  {
    AnalyticsService a(path.string());
    a.CustomEvent("StartGame", {{"GameMode", "NORMAL"}});
  }
  // No newline follows the fragment. The next service has to end that line first, or its own event
  // would join the fragment and be lost with it.
  std::ofstream(path, std::ios::app) << "{\"event\":\"Solve";  // a crash mid-line
  {
    AnalyticsService a(path.string());
    a.CustomEvent("SolvePuzzle", {{"PuzzleName", "LLAVE_CASA"}});
  }
  auto events = AnalyticsService::ReadFile(path.string());
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].name, "StartGame");
  EXPECT_EQ(events[1].name, "SolvePuzzle");
}

}  // namespace
}  // namespace engine::testing
