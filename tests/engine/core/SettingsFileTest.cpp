// The settings file on disk: what is set aside at start, what is cleaned up,
// a folder that cannot be written, and writes that do not hold up a frame.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "SettingsFixture.h"
#include "engine/core/SettingsStore.h"

namespace engine::testing {
namespace {
namespace fs = std::filesystem;

using SettingsFile = SettingsFixture;

TEST_F(SettingsFile, WhatStandsInTheFilesPlaceIsSetAsideSayingWhatItIs) {
  struct Case {
    const char* name;
    std::function<void(const std::string& path)> make;
    const char* said;
  };
  const Case cases[] = {
      {"a folder", [](const std::string& p) { fs::create_directories(p + "/inner"); }, "is a folder"},
      {"a file over 1 MB",
       [](const std::string& p) {
         std::ofstream out(p);
         out << R"({"format": 1, "values": {)";
         // The loop writes about 1.12 million bytes of well-formed JSON, so the size is the only
         // thing wrong with this file.
         for (int i = 0; i < 60000; ++i) out << "\"key" << i << "\": " << i << ", ";
         out << "\"last\": 0}}";
       },
       "more than the 1 MB"},
      {"not JSON", [](const std::string& p) { std::ofstream(p) << "{\"format\""; }, "damaged (not valid JSON)"},
  };
  for (const Case& c : cases) {
    // Each case starts from an empty folder, because the copy set aside by the previous case would
    // otherwise still be there.
    fs::remove_all(dir);
    fs::create_directories(dir);
    warnings.clear();
    c.make(path);
    {
      SettingsStore s(path);
      ASSERT_EQ(warnings.size(), 1u) << c.name;
      EXPECT_NE(warnings[0].find(c.said), std::string::npos) << c.name << ": " << warnings[0];
      ASSERT_FALSE(s.damagedCopy().empty()) << c.name;
      EXPECT_NE(warnings[0].find(s.damagedCopy()), std::string::npos) << warnings[0];
      EXPECT_TRUE(fs::exists(s.damagedCopy())) << c.name << ": what was there is kept";
      s.SetString("language", "German");
      EXPECT_TRUE(s.Save()) << c.name << ": the store writes again";
    }
    // The store that saved is gone by now, so this value can only come from the file.
    EXPECT_EQ(SettingsStore(path).GetString("language"), "German") << c.name;
  }
}

TEST_F(SettingsFile, TemporaryFilesLeftByAKillAreRemovedAtStart) {
  WriteRaw(R"({"format": 1, "values": {"kept": 5}})");
  // Of these names only the two with digits after "settings.json.tmp." are removed. Letters, no
  // suffix at all or another base name keep a file in place. The lock file in the expected listing
  // is not made here; it comes from the store.
  for (const char* name : {"settings.json.tmp.123", "settings.json.tmp.99999999", "settings.json.tmp.abc",
                           "settings.json.tmp.", "notes.tmp.123"})
    std::ofstream(dir / name) << "{";
  SettingsStore s(path);
  EXPECT_EQ(s.GetInt("kept"), 5);
  EXPECT_EQ(Listing(), (std::vector<std::string>{"notes.tmp.123", "settings.json", "settings.json.lock",
                                                 "settings.json.tmp.", "settings.json.tmp.abc"}))
      << "only the writer's own temporary names go";
}

TEST_F(SettingsFile, AnUnwritableFolderIsSaidOnceRetriedWithAPauseAndToldToThePlayerOnce) {
  // A plain file where a folder is needed makes every write below it fail, even for a user whom
  // folder permissions would not stop.
  const fs::path blocker = dir / "data";
  std::ofstream(blocker) << "a file where the data folder should be";
  std::vector<std::string> errors;
  int errorSink = Log::AddSink([&](LogLevel l, std::string_view, std::string_view m) {
    if (l == LogLevel::Error) errors.emplace_back(m);
  });
  {
    SettingsStore s((blocker / "settings.json").string());
    double t = 0;
    int notices = 0;
    std::vector<double> retryDelays;
    // The store is given t as its clock, so 360 frames stand for 6 s of retry pauses while the
    // sleeps ask for only about 0.07 s of real time.
    for (int frame = 0; frame < 60 * 6; ++frame, t += 1.0 / 60) {
      s.SetFloat("music_volume", float(frame % 10) / 10);  // a slider dragged every frame
      s.FlushIfDirty(t);
      // The bool adds 1 for each frame in which a notice was handed out, so the sum shows that it
      // came once.
      notices += s.TakeCannotSaveNotice();
      // Only changes of the delay are recorded. Tries at about 0, 1 and 3 s raise it to 1, 2 and
      // 4; the next would come at about 7 s, after the loop has ended.
      if (retryDelays.empty() || retryDelays.back() != s.retryDelay()) retryDelays.push_back(s.retryDelay());
      usleep(200);  // the writer's try lands within a few frames
    }
    EXPECT_EQ(errors.size(), 1u) << "said once, not every frame";
    EXPECT_NE(errors[0].find("settings.json: cannot write"), std::string::npos) << errors[0];
    EXPECT_EQ(notices, 1);
    EXPECT_TRUE(s.saveFailing());
    EXPECT_EQ(retryDelays, (std::vector<double>{0, 1, 2, 4})) << "tries at 0, ~1 and ~3 s, not 360 times";

    fs::remove(blocker);
    fs::create_directories(blocker);
    // Ten simulated seconds are more than the longest pause still open, which is 4 s, and the loop
    // ends as soon as a save succeeds.
    for (int frame = 0; frame < 60 * 10 && s.saveFailing(); ++frame, t += 1.0 / 60) {
      s.FlushIfDirty(t);
      usleep(200);
    }
    EXPECT_FALSE(s.saveFailing()) << "the next try after the folder is back writes";
    s.SetInt("later", 1);
    s.FlushIfDirty(t);
    EXPECT_FALSE(s.TakeCannotSaveNotice()) << "the player is told once a run";
  }
  // The sink writes into the local errors, so it must go before the test returns. It stays until
  // the store is destroyed, so an error from the closing write would be counted as well.
  Log::RemoveSink(errorSink);
  EXPECT_EQ(errors.size(), 1u);
  SettingsStore after((blocker / "settings.json").string());
  // The last frame of the drag is 359, and 359 % 10 / 10 gives 0.9.
  EXPECT_FLOAT_EQ(after.GetFloat("music_volume"), 0.9f) << "the last value reached the disk";
  EXPECT_EQ(after.GetInt("later"), 1) << "and the change made just before the end";
}

TEST_F(SettingsFile, AFramesFlushDoesNotWaitForTheDiskAndNothingIsLostAtExit) {
  auto store = std::make_unique<SettingsStore>(path);
  // A flock lock belongs to the open file description, so this separate open blocks the store's
  // writer just as another process would, although both run in one process.
  int lock = ::open((path + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  ASSERT_GE(lock, 0);
  ASSERT_EQ(::flock(lock, LOCK_EX), 0);  // another copy is writing, slowly
  store->SetString("language", "Chinese");
  store->FlushIfDirty(1.0);  // returns at once: the lock is the writer's to wait for
  store->SetInt("selected_gamemode", 3);
  store->FlushIfDirty(1.1);
  EXPECT_FALSE(fs::exists(path)) << "nothing written while the other copy holds the lock";
  ::flock(lock, LOCK_UN);
  ::close(lock);
  // Both changes were made while the lock was held. Destroying the store has to finish writing
  // them before it returns, because the next store reads the file straight away.
  store.reset();  // the game quits
  SettingsStore after(path);
  EXPECT_EQ(after.GetString("language"), "Chinese");
  EXPECT_EQ(after.GetInt("selected_gamemode"), 3);
}

}  // namespace
}  // namespace engine::testing
