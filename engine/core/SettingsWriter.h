#pragma once
// Writes settings.json on a thread of its own, so a slow disk never holds
// up a frame. The game thread owns the values; it hands over only what
// changed, and asks for a write. The writer merges those changes over the
// file on disk (another running copy may have written it), writes a
// temporary file, flushes it and renames it over the old one, all under a
// lock file. A write that fails keeps its changes for the next one.

#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "engine/core/SettingsFormat.h"

namespace engine {

class SettingsWriter {
 public:
  struct Result {
    bool ok = false;
    std::string error;  // what went wrong, naming the file
  };

  // `known`: the values as loaded; the fallback when the file on disk
  // cannot be read at write time.
  SettingsWriter(std::string path, SettingsValues known);
  // Stops the thread; a write in progress is finished first.
  ~SettingsWriter();
  SettingsWriter(const SettingsWriter&) = delete;
  SettingsWriter& operator=(const SettingsWriter&) = delete;

  // Game thread: adds changes and starts a write of everything handed over.
  void Write(SettingsChanges changes);
  // The result of the last finished write, once.
  std::optional<Result> TakeResult();
  // Blocks until no write is running or asked for; returns its result.
  Result Wait();
  bool idle() const;

 private:
  void Run();
  Result WriteNow(const SettingsChanges& changes);

  const std::string path_;
  SettingsValues known_;  // writer thread only
  mutable std::mutex mutex_;
  std::condition_variable wake_, done_;
  SettingsChanges pending_;
  bool requested_ = false, writing_ = false, stop_ = false;
  std::optional<Result> result_;
  Result last_;
  std::thread thread_;
};

// Removes "<path>.tmp.PID" files a killed writer left behind. Call it while
// holding the lock, when no writer can be mid-write.
void RemoveStaleTemporaryFiles(const std::string& path);

// Holds an exclusive lock on "<path>.lock" for as long as it lives.
class SettingsFileLock {
 public:
  explicit SettingsFileLock(const std::string& path);
  ~SettingsFileLock();
  SettingsFileLock(const SettingsFileLock&) = delete;
  SettingsFileLock& operator=(const SettingsFileLock&) = delete;
  bool ok() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

// Reads a settings file. nullopt with `error` empty: there is none;
// with `error`: what stands in its way (a folder, too large, unreadable).
std::optional<std::string> ReadSettingsFile(const std::string& path, std::string& error);

}  // namespace engine
