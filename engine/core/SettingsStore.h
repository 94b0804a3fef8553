#pragma once
// The key-value settings store: integer, float and string values under
// string keys, kept in one JSON file in the data directory (format in
// SettingsFormat.h).
//
// Writing is atomic (a temporary file is written, flushed to disk and
// renamed over the old one), so a crash or a kill mid-write leaves either the
// old file or the new one; temporary files a kill left behind are removed at
// the next start. Two running copies of the game take a lock around each
// write and merge: each writes only the keys it changed or deleted over what
// is on disk. The per-frame write runs on a thread of its own (see
// SettingsWriter). A write that fails is said once, and tried again after a
// growing pause. A damaged file (also one over 1 MB, or a folder in its
// place) is moved aside, a warning names it, and the defaults apply; a file
// with single bad values keeps every good one.

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/SettingsFormat.h"

namespace engine {

class SettingsWriter;

class SettingsStore {
 public:
  using Value = SettingsValue;

  // path empty: a store in memory only.
  explicit SettingsStore(std::string path);
  ~SettingsStore();

  // Integers and floats both read where a number is asked for (a float as an
  // int only when it is whole). A value of another type altogether reads as
  // the default, with one warning per key.
  int GetInt(const std::string& key, int defaultValue = 0) const;
  float GetFloat(const std::string& key, float defaultValue = 0.0f) const;
  std::string GetString(const std::string& key, const std::string& defaultValue = "") const;
  void SetInt(const std::string& key, int value);
  // A value that is not finite is refused (warning), the old one stays.
  void SetFloat(const std::string& key, float value);
  // A value that would take the file past its size limit is refused (warning).
  void SetString(const std::string& key, const std::string& value);
  bool HasKey(const std::string& key) const;
  // The stored value as it is, of whatever type, without a default or a
  // warning: for tools that show what is stored.
  std::optional<Value> Peek(const std::string& key) const;
  void DeleteKey(const std::string& key);
  void DeleteAll();

  // Writes the changes now and waits. Returns false (and logs why, once
  // until a write works again) when it could not.
  bool Save();
  // Hands the changes to the writer thread when something changed (the
  // engine calls this at the end of every frame with its real time); after a
  // failed write, waits `retryDelay()` before the next try.
  void FlushIfDirty();
  void FlushIfDirty(double realTime);
  bool dirty() const { return dirty_; }

  // True from a failed write until one works again.
  bool saveFailing() const { return saveFailing_; }
  double retryDelay() const { return retryDelay_; }
  // True once per store after a write has failed: the player is told once.
  bool TakeCannotSaveNotice();

  const std::string& path() const { return path_; }
  // Where a damaged file was moved at load, or empty.
  const std::string& damagedCopy() const { return damagedCopy_; }

  // Parses the file format; nullopt when it is not a valid settings file.
  // Single bad values are left out (see ParseSettings).
  static std::optional<std::map<std::string, Value>> Parse(const std::string& text, std::string* error = nullptr);
  static std::string Serialize(const std::map<std::string, Value>& values);

 private:
  void Load();
  void MoveDamagedAside(const std::string& why);
  void Changed(const std::string& key);
  void Put(const std::string& key, Value value);
  bool Fits(const std::string& key, const Value& value) const;
  void HandOver();
  void Report(bool ok, const std::string& error, double realTime);
  void WarnType(const std::string& key, const char* asked) const;

  std::string path_;
  std::map<std::string, Value> values_;
  std::set<std::string> changed_;
  std::set<std::string> deleted_;
  bool deletedAll_ = false;
  bool dirty_ = false;
  std::string damagedCopy_;
  std::size_t bytes_ = 0;  // the file's size as the values stand
  std::unique_ptr<SettingsWriter> writer_;
  bool saveFailing_ = false;
  bool noticeDue_ = false, noticeGiven_ = false;
  double retryDelay_ = 0, nextTry_ = 0, lastTime_ = 0;
  mutable std::set<std::string> typeWarned_;
};

}  // namespace engine
