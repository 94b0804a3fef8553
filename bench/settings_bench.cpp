// Saving a large settings file: the whole write (merge over the file on
// disk, text, fsync, rename) grows with the file, linearly; the frame's own
// part (handing the change to the writer thread) does not grow at all.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/SettingsFormat.h"
#include "engine/core/SettingsStore.h"

namespace {
namespace fs = std::filesystem;

// A settings file of `keys` entries, about 30 bytes each (1 MB at 30,000).
std::string MakeFile(int keys) {
  const fs::path dir = fs::temp_directory_path() / ("velorin-settings-bench-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  const std::string path = (dir / "settings.json").string();
  engine::SettingsStore s(path);
  for (int i = 0; i < keys; ++i) s.SetFloat("hint_" + std::to_string(i), float(i) / 7);
  s.Save();
  return path;
}

void BM_SaveAfterOneChange(benchmark::State& state) {
  engine::Log::SetLevel(engine::LogLevel::Error);
  const std::string path = MakeFile(int(state.range(0)));
  {
    engine::SettingsStore s(path);
    int i = 0;
    for (auto _ : state) {
      s.SetFloat("music_volume", float(++i % 100) / 100);
      benchmark::DoNotOptimize(s.Save());
    }
  }
  state.counters["file_bytes"] = double(fs::file_size(path));
  state.SetComplexityN(state.range(0));
  fs::remove_all(fs::path(path).parent_path());
}
BENCHMARK(BM_SaveAfterOneChange)->RangeMultiplier(4)->Range(1000, 30000)->Unit(benchmark::kMillisecond)->Complexity();

void BM_TextOfTheFile(benchmark::State& state) {
  engine::SettingsValues values;
  for (int i = 0; i < state.range(0); ++i) values["hint_" + std::to_string(i)] = float(i) / 7;
  for (auto _ : state) {
    std::string text = engine::SerializeSettings(values);
    benchmark::DoNotOptimize(engine::ParseSettings(text, nullptr, nullptr));
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_TextOfTheFile)->RangeMultiplier(4)->Range(1000, 30000)->Unit(benchmark::kMillisecond)->Complexity();

void BM_FrameFlushAfterOneChange(benchmark::State& state) {
  engine::Log::SetLevel(engine::LogLevel::Error);
  const std::string path = MakeFile(int(state.range(0)));
  {
    engine::SettingsStore s(path);
    double t = 0;
    for (auto _ : state) {
      s.SetFloat("music_volume", float(int(t * 60) % 100) / 100);
      s.FlushIfDirty(t += 1.0 / 60);
    }
  }
  fs::remove_all(fs::path(path).parent_path());
}
BENCHMARK(BM_FrameFlushAfterOneChange)->Arg(1000)->Arg(30000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
