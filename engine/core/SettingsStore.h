#pragma once
// The key-value settings store: integer, float and string values under
// string keys, kept in one JSON file in the data directory.
//
// Writing is atomic (a temporary file is written, flushed to disk and
// renamed over the old one), so a crash or a kill mid-write leaves either the
// old file or the new one. Two running copies of the game take a lock around
// each write and merge: each writes only the keys it changed or deleted over
// what is on disk. A damaged file is moved aside, a warning names it, and
// the defaults apply.

#include <map>
#include <optional>
#include <set>
#include <string>
#include <variant>

namespace engine {

class SettingsStore {
 public:
  using Value = std::variant<int, float, std::string>;

  // path empty: a store in memory only.
  explicit SettingsStore(std::string path);
  ~SettingsStore();

  // A value of another type than asked for reads as the default.
  int GetInt(const std::string& key, int defaultValue = 0) const;
  float GetFloat(const std::string& key, float defaultValue = 0.0f) const;
  std::string GetString(const std::string& key, const std::string& defaultValue = "") const;
  void SetInt(const std::string& key, int value);
  void SetFloat(const std::string& key, float value);
  void SetString(const std::string& key, const std::string& value);
  bool HasKey(const std::string& key) const;
  void DeleteKey(const std::string& key);
  void DeleteAll();

  // Writes the changes now. Returns false (and logs why) when it could not.
  bool Save();
  // Writes when something changed since the last write (the engine calls
  // this at the end of every frame).
  void FlushIfDirty();
  bool dirty() const { return dirty_; }

  const std::string& path() const { return path_; }
  // Where a damaged file was moved at load, or empty.
  const std::string& damagedCopy() const { return damagedCopy_; }

  // Parses the file format; nullopt when it is not a valid settings file.
  static std::optional<std::map<std::string, Value>> Parse(const std::string& text, std::string* error = nullptr);
  static std::string Serialize(const std::map<std::string, Value>& values);

 private:
  void Load();
  void Changed(const std::string& key);

  std::string path_;
  std::map<std::string, Value> values_;
  std::set<std::string> changed_;
  std::set<std::string> deleted_;
  bool deletedAll_ = false;
  bool dirty_ = false;
  std::string damagedCopy_;
};

}  // namespace engine
