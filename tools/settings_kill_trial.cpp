// Kills a writer of settings.json mid-write, again and again, and checks
// after each kill that the next start finds every stored value, no damaged
// file, and no temporary file left over. Works in a folder of its own under
// $TMPDIR and removes it, also when a round fails.
//
//   settings_kill_trial [--kills N]      (default 1000; exit 0 when every round holds)

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/SettingsStore.h"

namespace fs = std::filesystem;

namespace {

// The trial's folder, removed however the trial ends.
struct TrialFolder {
  fs::path path;
  TrialFolder() {
    std::string pattern = (fs::temp_directory_path() / "velorin-kill-trial-XXXXXX").string();
    if (::mkdtemp(pattern.data())) path = pattern;
  }
  ~TrialFolder() {
    std::error_code ec;
    if (!path.empty()) fs::remove_all(path, ec);
  }
};

int TemporaryFiles(const fs::path& dir) {
  int n = 0;
  for (auto& e : fs::directory_iterator(dir))
    if (e.path().filename().string().rfind("settings.json.tmp.", 0) == 0) ++n;
  return n;
}

[[noreturn]] void WriteUntilKilled(const std::string& path, int round) {
  engine::SettingsStore s(path);
  const std::string big(20000, char('a' + round % 26));
  for (int i = 0;; ++i) {
    s.SetString("hints_data", big + std::to_string(i));
    s.SetFloat("music_volume", float(i % 100) / 100);
    // Both ways of writing: waiting for it, and on the writer thread.
    if (i % 2)
      s.Save();
    else
      s.FlushIfDirty(double(i));
  }
}

}  // namespace

int main(int argc, char** argv) {
  int kills = 1000;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--kills" && i + 1 < argc) {
      kills = std::atoi(argv[++i]);
    } else {
      std::fprintf(stderr, "usage: settings_kill_trial [--kills N]\n");
      return 2;
    }
  }
  if (kills <= 0) {
    std::fprintf(stderr, "settings_kill_trial: --kills needs a number above 0\n");
    return 2;
  }
  engine::Log::SetLevel(engine::LogLevel::Error);
  TrialFolder folder;
  if (folder.path.empty()) {
    std::perror("settings_kill_trial: cannot make a folder");
    return 1;
  }
  const std::string path = (folder.path / "settings.json").string();
  {
    engine::SettingsStore s(path);
    s.SetString("language", "Spanish");
    s.SetInt("kept", 5);
    s.SetString("hints_data", "before");
    if (!s.Save()) return 1;
  }
  int failures = 0, leftOver = 0, roundsWritten = 0;
  std::string lastHints = "before";
  for (int round = 0; round < kills; ++round) {
    std::fflush(nullptr);
    pid_t child = ::fork();
    if (child < 0) {
      std::perror("settings_kill_trial: fork");
      return 1;
    }
    if (child == 0) WriteUntilKilled(path, round);
    // From before the first write to several writes in: lands at every point of one.
    ::usleep(useconds_t(5000 + (round * 7919) % 40000));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    leftOver += TemporaryFiles(folder.path);
    engine::SettingsStore after(path);
    std::string why;
    if (!after.damagedCopy().empty()) why = "the file was damaged";
    if (after.GetInt("kept") != 5 || after.GetString("language") != "Spanish") why = "a stored value was lost";
    if (!after.HasKey("hints_data")) why = "hints_data was lost";
    if (TemporaryFiles(folder.path) != 0) why = "a temporary file stayed after the start";
    const std::string hints = after.GetString("hints_data");
    if (hints != lastHints) ++roundsWritten;
    lastHints = hints;
    if (!why.empty()) {
      ++failures;
      std::fprintf(stderr, "settings_kill_trial: round %d: %s\n", round + 1, why.c_str());
    }
  }
  std::printf(
      "settings_kill_trial: %d kills (%d after a write had landed), %d bad starts; %d temporary files left "
      "by kills, each removed at the next start\n",
      kills, roundsWritten, failures, leftOver);
  return failures ? 1 : 0;
}
