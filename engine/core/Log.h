#pragma once
// Log lines carry a category (usually the component's name) and a level.
// Lines go to stderr and, once a file is opened, to the log file.

#include <cstdint>
#include <functional>
#include <sstream>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3, Off = 4 };

// Builds a string from any streamable values: Str("x=", 3) -> "x=3".
template <typename... Args>
std::string Str(Args&&... args) {
  std::ostringstream out;
  (out << ... << std::forward<Args>(args));
  return out.str();
}

class Log {
 public:
  using Sink = std::function<void(LogLevel, std::string_view category, std::string_view message)>;

  static void Debug(std::string_view category, std::string_view message) { Write(LogLevel::Debug, category, message); }
  static void Info(std::string_view category, std::string_view message) { Write(LogLevel::Info, category, message); }
  static void Warning(std::string_view category, std::string_view message) {
    Write(LogLevel::Warning, category, message);
  }
  static void Error(std::string_view category, std::string_view message) { Write(LogLevel::Error, category, message); }
  static void Write(LogLevel level, std::string_view category, std::string_view message);

  static void SetLevel(LogLevel level);
  static LogLevel GetLevel();
  // Parses "debug", "info", "warning", "error" or "off".
  static bool ParseLevel(std::string_view text, LogLevel& out);
  static const char* LevelName(LogLevel level);

  static constexpr std::uint64_t kDefaultMaxFileBytes = 4u << 20;
  // Appends every line to this file (created if missing). Returns false and
  // logs a warning when it cannot be opened. Past `maxBytes` the file becomes
  // PATH.1 (replacing the one before) and a new one starts.
  static bool OpenFile(const std::string& path, std::uint64_t maxBytes = kDefaultMaxFileBytes);
  static void CloseFile();
  // When false, lines are not printed to stderr (tests keep their output clean).
  static void SetConsole(bool enabled);

  // An extra receiver of every line that passes the level (tests record lines).
  // Returns an id for RemoveSink.
  static int AddSink(Sink sink);
  static void RemoveSink(int id);
};

}  // namespace engine
