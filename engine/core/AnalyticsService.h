#pragma once
// The analytics event service: each custom event (name, string parameters,
// game time and wall-clock time) is appended as one line of JSON to
// analytics.jsonl in the data directory. Each line goes out in one write, so
// a crash keeps every finished line; a torn last line from a crash is closed
// off before the next event is appended, and readers skip it. The file is
// capped: past its limit it becomes analytics.jsonl.1 (replacing the one
// before) and a new one starts, so the last few megabytes are kept.

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace engine {

class AnalyticsService {
 public:
  using Params = std::map<std::string, std::string>;
  struct Event {
    std::string name;
    Params params;
    double gameTime = 0;
  };

  static constexpr std::uint64_t kDefaultMaxFileBytes = 4u << 20;
  // The most recent events kept in memory (tests read them back).
  static constexpr std::size_t kKeptInMemory = 256;

  // path empty: events are kept in memory only.
  explicit AnalyticsService(std::string path, std::uint64_t maxFileBytes = kDefaultMaxFileBytes);
  ~AnalyticsService();
  AnalyticsService(const AnalyticsService&) = delete;
  AnalyticsService& operator=(const AnalyticsService&) = delete;

  void CustomEvent(const std::string& name, const Params& params = {});

  // The last kKeptInMemory events raised by this service, oldest first.
  const std::deque<Event>& raised() const { return raised_; }
  const std::string& path() const { return path_; }

  // Reads a file back; lines that are not complete JSON events are skipped.
  static std::vector<Event> ReadFile(const std::string& path);

 private:
  void Open();
  void Rotate();

  std::string path_;
  std::uint64_t maxFileBytes_;
  std::uint64_t fileBytes_ = 0;
  int fd_ = -1;
  std::deque<Event> raised_;
};

}  // namespace engine
