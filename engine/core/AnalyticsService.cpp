/*
 * Writes events as JSON lines to a file kept open for appending, and parses such a file back. An
 * event goes into the in-memory list first and then, if a file is open, to disk, moving the full
 * file aside beforehand when the new line would pass the cap. A negative fd_ means memory only,
 * whether the path was empty or opening failed. fileBytes_ carries the file's size between events,
 * so the cap check makes no system call.
 */
#include "engine/core/AnalyticsService.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

AnalyticsService::AnalyticsService(std::string path, std::uint64_t maxFileBytes)
    : path_(std::move(path)), maxFileBytes_(maxFileBytes) {
  if (!path_.empty()) Open();
}

void AnalyticsService::Open() {
  fd_ = ::open(path_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  if (fd_ < 0) {
    Log::Warning("Analytics", path_ + ": cannot open (" + std::strerror(errno) + "); events are not recorded");
    return;
  }
  // Close off a line torn by a crash, so the next event starts on its own line.
  int rd = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
  if (rd >= 0) {
    off_t size = ::lseek(rd, 0, SEEK_END);
    fileBytes_ = size > 0 ? std::uint64_t(size) : 0;
    // Starts as a newline so that an empty file, or one whose last byte cannot be read, gets no
    // extra line break.
    char last = '\n';
    if (size > 0 && ::pread(rd, &last, 1, size - 1) == 1 && last != '\n') {
      if (::write(fd_, "\n", 1) != 1) Log::Warning("Analytics", path_ + ": cannot close off a torn line");
      ++fileBytes_;
    }
    ::close(rd);
  }
}

// Needs an open fd_. Both fields are reset before Open, which sets them again from whatever is at
// the path: a new empty file, or the old one if the rename failed.
void AnalyticsService::Rotate() {
  ::close(fd_);
  fd_ = -1;
  fileBytes_ = 0;
  if (::rename(path_.c_str(), (path_ + ".1").c_str()) != 0)
    Log::Warning("Analytics", path_ + ": cannot move to " + path_ + ".1 (" + std::strerror(errno) + ")");
  Open();
}

AnalyticsService::~AnalyticsService() {
  if (fd_ >= 0) ::close(fd_);
}

void AnalyticsService::CustomEvent(const std::string& name, const Params& params) {
  double gameTime = Engine::instance ? Engine::instance->clock().time : 0.0;
  raised_.push_back({name, params, gameTime});
  // The 257th event pushes out the oldest.
  if (raised_.size() > kKeptInMemory) raised_.pop_front();
  if (fd_ < 0) return;
  nlohmann::ordered_json j;
  j["event"] = name;
  j["params"] = params;
  j["game_time"] = gameTime;
  j["unix_time"] = std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
  // The replace handler swaps invalid UTF-8 for a replacement character; the default handler would
  // throw on such a name or parameter.
  std::string line = j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
  // With a cap of 100 and 90 bytes held, a 20-byte line rotates first. An empty file never
  // rotates, so a line longer than the cap is still written.
  if (fileBytes_ > 0 && fileBytes_ + line.size() > maxFileBytes_) Rotate();
  // Rotate may have failed to reopen the file.
  if (fd_ < 0) return;
  ssize_t n = ::write(fd_, line.data(), line.size());
  if (n > 0) fileBytes_ += std::uint64_t(n);
  if (n != ssize_t(line.size())) Log::Warning("Analytics", path_ + ": event '" + name + "' not fully written");
}

std::vector<AnalyticsService::Event> AnalyticsService::ReadFile(const std::string& path) {
  std::vector<Event> out;
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    // With exceptions turned off, bad JSON comes back as a discarded value, tested on the next
    // line.
    nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
    if (j.is_discarded() || !j.is_object() || !j.contains("event") || !j["event"].is_string()) continue;
    Event e;
    e.name = j["event"].get<std::string>();
    if (j.contains("params") && j["params"].is_object())
      for (auto& [k, v] : j["params"].items())
        if (v.is_string()) e.params[k] = v.get<std::string>();
    if (j.contains("game_time") && j["game_time"].is_number()) e.gameTime = j["game_time"].get<double>();
    out.push_back(std::move(e));
  }
  return out;
}

}  // namespace engine
