/*
 * Checks that what one SettingsStore saves can be read by another on the same path, across
 * reopening, damaged files, killed writers and competing processes. The usual pattern is to save
 * through one store and open a second, so that the check reads the file and not the first store's
 * memory. The tests that fork share the folder with real child processes, and the parent opens its
 * checking store only after waitpid.
 */
#include "engine/core/SettingsStore.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "SettingsFixture.h"
#include "engine/core/Log.h"

namespace engine::testing {
namespace {
namespace fs = std::filesystem;

using SettingsStoreTest = SettingsFixture;

TEST_F(SettingsStoreTest, ValuesSurviveAReopenWithTheirTypes) {
  {
    SettingsStore s(path);
    s.SetInt("selected_gamemode", 2);
    s.SetFloat("music_volume", 0.25f);
    s.SetString("language", "Русский 中文");
    ASSERT_TRUE(s.Save());
  }
  SettingsStore s(path);
  EXPECT_EQ(s.GetInt("selected_gamemode", 1), 2);
  EXPECT_FLOAT_EQ(s.GetFloat("music_volume", 1), 0.25f);
  EXPECT_EQ(s.GetString("language"), "Русский 中文");
  EXPECT_EQ(s.GetInt("music_volume", 7), 7) << "a fraction read as an int gives the default";
  EXPECT_EQ(s.GetInt("missing", 9), 9);
}

TEST_F(SettingsStoreTest, DeleteKeyAndDeleteAllReachTheFile) {
  {
    SettingsStore s(path);
    s.SetInt("a", 1);
    s.SetInt("b", 2);
    // Both keys must be on disk first, so that the second save has to take "a" out of the file and
    // not merely leave it unwritten.
    s.Save();
    s.DeleteKey("a");
    s.Save();
  }
  {
    SettingsStore s(path);
    EXPECT_FALSE(s.HasKey("a"));
    EXPECT_TRUE(s.HasKey("b"));
    s.DeleteAll();
    s.Save();
  }
  SettingsStore s(path);
  EXPECT_FALSE(s.HasKey("b"));
}

TEST_F(SettingsStoreTest, DamagedFileIsKeptAsideAndDefaultsApply) {
  // The cut-off text is not valid JSON, while an array at the root, a format of 9 and an array
  // under "values" are valid JSON of the wrong shape. They must all be set aside alike.
  const std::string damaged[] = {"{\"format\":1,\"values\":{\"a\":", "", "[1,2]", "{\"format\":9,\"values\":{}}",
                                 "{\"format\":1,\"values\":[1]}"};
  for (const std::string& text : damaged) {
    for (auto& e : fs::directory_iterator(dir)) fs::remove(e.path());
    warnings.clear();
    WriteRaw(text);
    SettingsStore s(path);
    EXPECT_FALSE(s.HasKey("a")) << text;
    ASSERT_FALSE(s.damagedCopy().empty()) << text;
    std::ifstream kept(s.damagedCopy(), std::ios::binary);
    std::string back((std::istreambuf_iterator<char>(kept)), {});
    EXPECT_EQ(back, text) << "the damaged bytes are kept as they were";
    ASSERT_EQ(warnings.size(), 1u) << text;
    EXPECT_NE(warnings[0].find(s.damagedCopy()), std::string::npos);
  }
}

TEST_F(SettingsStoreTest, AKillInMidWriteLosesNothingStoredBefore) {
  {
    SettingsStore s(path);
    s.SetString("hints_data", "before");
    s.SetInt("kept", 5);
    ASSERT_TRUE(s.Save());
  }
  for (int round = 0; round < 20; ++round) {
    pid_t child = fork();
    ASSERT_GE(child, 0);
    // The child never leaves this loop; only SIGKILL ends it, so it cannot return into the test
    // runner it inherited from the parent.
    if (child == 0) {
      SettingsStore s(path);
      // The large value makes each write take longer, which raises the odds that the kill lands in
      // the middle of one.
      std::string big(200000, 'x');
      for (int i = 0;; ++i) {
        s.SetString("hints_data", big + std::to_string(i));
        s.Save();
      }
    }
    // The pause grows from 1 ms to 14.3 ms over the 20 rounds, so the kills land at different
    // points of the child's work.
    usleep(1000 + round * 700);
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    SettingsStore after(path);
    EXPECT_TRUE(after.damagedCopy().empty()) << "round " << round;
    EXPECT_EQ(after.GetInt("kept"), 5) << "round " << round;
    // Only the key's presence is checked, since the timing decides whether the old or one of the
    // large values is stored.
    EXPECT_TRUE(after.HasKey("hints_data"));
  }
}

TEST_F(SettingsStoreTest, TwoCopiesMergeTheirChanges) {
  SettingsStore a(path);
  // b is opened before a saves, so it has not read from_a. Its own save must merge with the file,
  // or it would wipe that key out.
  SettingsStore b(path);
  a.SetInt("from_a", 1);
  ASSERT_TRUE(a.Save());
  b.SetInt("from_b", 2);
  ASSERT_TRUE(b.Save());
  SettingsStore c(path);
  EXPECT_EQ(c.GetInt("from_a"), 1);
  EXPECT_EQ(c.GetInt("from_b"), 2);
}

TEST_F(SettingsStoreTest, TwoProcessesWritingAtOnceLeaveAValidFile) {
  pid_t kids[2];
  for (int k = 0; k < 2; ++k) {
    kids[k] = fork();
    ASSERT_GE(kids[k], 0);
    if (kids[k] == 0) {
      SettingsStore s(path);
      for (int i = 0; i < 200; ++i) {
        s.SetInt("writer" + std::to_string(k), i);
        s.Save();
      }
      // Returning instead would run the fixture's TearDown in the child and delete the folder that
      // the other processes are still using.
      _exit(0);
    }
  }
  for (pid_t k : kids) {
    int status = 0;
    waitpid(k, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  SettingsStore s(path);
  EXPECT_TRUE(s.damagedCopy().empty());
  EXPECT_EQ(s.GetInt("writer0"), 199);
  EXPECT_EQ(s.GetInt("writer1"), 199);
}

TEST_F(SettingsStoreTest, MemoryOnlyStoreWritesNothing) {
  SettingsStore s("");
  s.SetInt("a", 1);
  EXPECT_TRUE(s.Save());
  EXPECT_EQ(s.GetInt("a"), 1);
  EXPECT_TRUE(fs::is_empty(dir));
}

}  // namespace
}  // namespace engine::testing
