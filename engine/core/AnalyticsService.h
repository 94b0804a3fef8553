#pragma once
// The analytics event service: each custom event (name, string parameters,
// game time and wall-clock time) is appended as one line of JSON to
// analytics.jsonl in the data directory. Each line goes out in one write, so
// a crash keeps every finished line; a torn last line from a crash is closed
// off before the next event is appended, and readers skip it.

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

  // path empty: events are kept in memory only (tests read them back).
  explicit AnalyticsService(std::string path);
  ~AnalyticsService();
  AnalyticsService(const AnalyticsService&) = delete;
  AnalyticsService& operator=(const AnalyticsService&) = delete;

  void CustomEvent(const std::string& name, const Params& params = {});

  // Every event raised by this service since it was made.
  const std::vector<Event>& raised() const { return raised_; }
  const std::string& path() const { return path_; }

  // Reads a file back; lines that are not complete JSON events are skipped.
  static std::vector<Event> ReadFile(const std::string& path);

 private:
  std::string path_;
  int fd_ = -1;
  std::vector<Event> raised_;
};

}  // namespace engine
