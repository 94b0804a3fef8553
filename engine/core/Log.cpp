/*
 * Filters each line by level, then passes it to stderr, the log file and the registered sinks. One
 * LogState, created on first use, holds all settings behind one mutex that is not recursive, so
 * nothing here may log while holding it. Write does its own output under the lock and calls the
 * sinks after letting go.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <ctime>
#include <map>
#include <mutex>
#include <string>

#if defined(__SANITIZE_ADDRESS__)
// System libraries that lose memory once per process, which is not ours to
// fix; without this every sanitizer run that uses them would fail on it:
// fontconfig (2.14) while it parses the system's configuration, D-Bus when
// SDL's video starts. The log is in every program, so the list is too.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\n"
         "leak:libdbus-1.so\n";
}
#endif

namespace engine {
namespace {

struct LogState {
  LogLevel level = LogLevel::Info;
  bool console = true;
  std::FILE* file = nullptr;
  std::string path;
  std::uint64_t fileBytes = 0, maxFileBytes = 0;
  int nextSink = 1;
  std::map<int, Log::Sink> sinks;
  std::mutex mutex;
};

LogState& State() {
  static LogState state;
  return state;
}

}  // namespace

const char* Log::LevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Debug: return "debug";
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
    case LogLevel::Off: return "off";
  }
  return "?";
}

bool Log::ParseLevel(std::string_view text, LogLevel& out) {
  for (LogLevel l : {LogLevel::Debug, LogLevel::Info, LogLevel::Warning, LogLevel::Error, LogLevel::Off}) {
    if (text == LevelName(l)) {
      out = l;
      return true;
    }
  }
  return false;
}

void Log::Write(LogLevel level, std::string_view category, std::string_view message) {
  LogState& s = State();
  // Sinks are copied under the lock and called outside it, so a sink may itself log or add and
  // remove sinks without deadlock. A sink removed meanwhile can still receive the line already
  // under way.
  std::map<int, Sink> sinks;
  {
    std::lock_guard lock(s.mutex);
    // Off is the highest level, so as the threshold it drops everything; a line written at Off is
    // dropped too.
    if (level < s.level || level == LogLevel::Off) return;
    char stamp[32];
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &tm);
    if (s.console) {
      // A string_view need not end in a zero byte, hence the explicit lengths.
      std::fprintf(stderr, "[%s] %.*s: %.*s\n", LevelName(level), int(category.size()), category.data(),
                   int(message.size()), message.data());
    }
    if (s.file) {
      std::string line = std::string(stamp) + " [" + LevelName(level) + "] " + std::string(category) + ": " +
                         std::string(message) + "\n";
      // Rotates before the write that would pass the limit: with 90 of 100 bytes used, a 20-byte
      // line starts a new file. An empty file is never rotated, so a line longer than the limit is
      // still written whole.
      if (s.fileBytes > 0 && s.fileBytes + line.size() > s.maxFileBytes) {
        std::fclose(s.file);
        std::rename(s.path.c_str(), (s.path + ".1").c_str());
        // If reopening fails, file stays null and later lines skip the file until OpenFile is
        // called again.
        s.file = std::fopen(s.path.c_str(), "a");
        s.fileBytes = 0;
      }
      if (s.file && std::fwrite(line.data(), 1, line.size(), s.file) == line.size()) s.fileBytes += line.size();
      if (s.file) std::fflush(s.file);
    }
    sinks = s.sinks;
  }
  for (auto& [id, sink] : sinks) sink(level, category, message);
}

void Log::SetLevel(LogLevel level) {
  std::lock_guard lock(State().mutex);
  State().level = level;
}

LogLevel Log::GetLevel() {
  std::lock_guard lock(State().mutex);
  return State().level;
}

bool Log::OpenFile(const std::string& path, std::uint64_t maxBytes) {
  std::FILE* f = std::fopen(path.c_str(), "a");
  if (!f) {
    // Must come before the lock is taken, because Warning goes through Write, which locks the same
    // mutex.
    Warning("Log", "cannot open log file " + path);
    return false;
  }
  // Bytes left by earlier runs count towards the limit, since the file is opened for appending.
  long size = std::fseek(f, 0, SEEK_END) == 0 ? std::ftell(f) : 0;
  std::lock_guard lock(State().mutex);
  LogState& s = State();
  if (s.file) std::fclose(s.file);
  s.file = f;
  s.path = path;
  s.fileBytes = size > 0 ? std::uint64_t(size) : 0;
  s.maxFileBytes = maxBytes;
  return true;
}

void Log::CloseFile() {
  std::lock_guard lock(State().mutex);
  if (State().file) std::fclose(State().file);
  State().file = nullptr;
}

void Log::SetConsole(bool enabled) {
  std::lock_guard lock(State().mutex);
  State().console = enabled;
}

int Log::AddSink(Sink sink) {
  std::lock_guard lock(State().mutex);
  // Ids start at 1 and are not reused, so a stale id cannot remove a newer sink.
  int id = State().nextSink++;
  State().sinks[id] = std::move(sink);
  return id;
}

void Log::RemoveSink(int id) {
  std::lock_guard lock(State().mutex);
  State().sinks.erase(id);
}

}  // namespace engine
