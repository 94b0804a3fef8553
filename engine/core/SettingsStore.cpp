/*
 * Keeps settings in memory and passes edits to a writer that puts them in a file. Load fills
 * values_ once; after that the getters and setters work on the map alone. Setters and deletions
 * record which keys changed, and HandOver sends only those to the writer, from FlushIfDirty
 * without waiting or from Save with waiting. Results come back through Report, which spaces out
 * retries. With an empty path there is no writer and the values live in memory only. bytes_ has to
 * follow changes to values_, because Fits relies on it.
 */
#include "engine/core/SettingsStore.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/core/SettingsWriter.h"

namespace engine {
namespace fs = std::filesystem;
namespace {

constexpr const char* kCategory = "Settings";
// Room for the lines around the values.
constexpr std::size_t kFrameBytes = 64;
// Seconds between tries: 1, 2, 4, 8, 16, 32, then 60 from there on.
constexpr double kFirstRetry = 1.0, kLongestRetry = 60.0;

std::string Stamp() {
  char buf[32];
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
  return buf;
}

const char* TypeName(const SettingsValue& v) {
  return std::holds_alternative<std::string>(v) ? "a string" : "a number";
}

}  // namespace

SettingsStore::SettingsStore(std::string path) : path_(std::move(path)) {
  Load();
}

SettingsStore::~SettingsStore() {
  // Makes one last blocking try, even if the retry pause is not over.
  if (writer_ && (dirty_ || saveFailing_ || !writer_->idle())) Save();
  writer_.reset();
}

std::optional<std::map<std::string, SettingsStore::Value>> SettingsStore::Parse(const std::string& text,
                                                                                std::string* error) {
  return ParseSettings(text, error, nullptr);
}

std::string SettingsStore::Serialize(const std::map<std::string, Value>& values) {
  return SerializeSettings(values);
}

void SettingsStore::Load() {
  if (path_.empty()) return;
  std::error_code ec;
  fs::create_directories(fs::path(path_).parent_path(), ec);
  {
    // Held over both the read and the move aside. If the lock cannot be had, the file is still
    // read but temporary files stay.
    SettingsFileLock lock(path_);
    // Under the lock no writer is mid-write, so every temporary file is stale.
    if (lock.ok()) RemoveStaleTemporaryFiles(path_);
    std::string error;
    auto text = ReadSettingsFile(path_, error);
    if (text) {
      std::vector<std::string> bad;
      auto parsed = ParseSettings(*text, &error, &bad);
      if (parsed) {
        values_ = std::move(*parsed);
        for (const std::string& b : bad)
          Log::Warning(kCategory, path_ + ": " + b + "; that setting is left out, every other one is kept");
      } else {
        MoveDamagedAside("damaged (" + error + ")");
      }
    } else if (!error.empty()) {
      // No text and no error means there is nothing to set aside, and the store starts empty.
      MoveDamagedAside(error);
    }
  }
  for (auto& [key, value] : values_) bytes_ += SettingsEntryBytes(key, value);
  writer_ = std::make_unique<SettingsWriter>(path_, values_);
}

void SettingsStore::MoveDamagedAside(const std::string& why) {
  std::error_code ec;
  damagedCopy_ = path_ + ".damaged-" + Stamp();
  // A free name is needed because rename would replace an existing file, and the stamp only
  // resolves to seconds. symlink_status also sees a dangling link.
  for (int n = 1; fs::exists(fs::symlink_status(damagedCopy_, ec)); ++n)
    damagedCopy_ = path_ + ".damaged-" + Stamp() + "-" + std::to_string(n);
  fs::rename(path_, damagedCopy_, ec);
  if (ec) {
    Log::Warning(kCategory,
                 path_ + ": " + why + ", and it could not be moved aside (" + ec.message() + "); using the defaults");
    damagedCopy_.clear();
  } else {
    Log::Warning(kCategory, path_ + ": " + why + "; kept as " + damagedCopy_ + ", using the defaults");
  }
}

void SettingsStore::Changed(const std::string& key) {
  changed_.insert(key);
  deleted_.erase(key);
  dirty_ = true;
}

bool SettingsStore::Fits(const std::string& key, const Value& value) const {
  std::size_t now = 0;
  if (auto it = values_.find(key); it != values_.end()) now = SettingsEntryBytes(key, it->second);
  // bytes_ already counts the old entry, so replacing one frees its share. With 1048500 in use,
  // swapping 25 bytes for 30 gives 1048505, which fits under 1048576 - 64 = 1048512; a new 30-byte
  // entry does not.
  const std::size_t after = bytes_ - now + SettingsEntryBytes(key, value);
  if (after + kFrameBytes <= kMaxSettingsFileBytes) return true;
  Log::Warning(kCategory, (path_.empty() ? std::string("settings") : path_) + ": \"" + key +
                              "\" not stored: the settings would grow past " +
                              std::to_string(kMaxSettingsFileBytes / (1024 * 1024)) + " MB");
  return false;
}

void SettingsStore::WarnType(const std::string& key, const char* asked) const {
  // Warns once per key until Put stores a new value. The key must exist, or at() throws.
  if (!typeWarned_.insert(key).second) return;
  Log::Warning(kCategory, (path_.empty() ? std::string("settings") : path_) + ": \"" + key + "\" holds " +
                              TypeName(values_.at(key)) + " where " + asked + " is asked for; using the default");
}

int SettingsStore::GetInt(const std::string& key, int d) const {
  auto it = values_.find(key);
  if (it == values_.end()) return d;
  if (auto* v = std::get_if<int>(&it->second)) return *v;
  // 3.0 is given as 3, while 2.5 falls back to the default. The bound is the largest float below
  // 2^31, as converting a float outside the int range is undefined.
  if (auto* f = std::get_if<float>(&it->second); f && *f == std::trunc(*f) && std::fabs(*f) < 2147483520.0f)
    return int(*f);
  WarnType(key, "a whole number");
  return d;
}

float SettingsStore::GetFloat(const std::string& key, float d) const {
  auto it = values_.find(key);
  if (it == values_.end()) return d;
  if (auto* v = std::get_if<float>(&it->second)) return *v;
  if (auto* i = std::get_if<int>(&it->second)) return float(*i);
  WarnType(key, "a number");
  return d;
}

std::string SettingsStore::GetString(const std::string& key, const std::string& d) const {
  auto it = values_.find(key);
  if (it == values_.end()) return d;
  if (auto* v = std::get_if<std::string>(&it->second)) return *v;
  WarnType(key, "a string");
  return d;
}

void SettingsStore::Put(const std::string& key, Value value) {
  if (!Fits(key, value)) return;
  // The old size is taken off before the value is overwritten, and the new size is added before
  // the value is moved from.
  if (auto it = values_.find(key); it != values_.end()) bytes_ -= SettingsEntryBytes(key, it->second);
  bytes_ += SettingsEntryBytes(key, value);
  values_[key] = std::move(value);
  typeWarned_.erase(key);
  Changed(key);
}

void SettingsStore::SetInt(const std::string& key, int value) {
  Put(key, value);
}

void SettingsStore::SetFloat(const std::string& key, float value) {
  if (!std::isfinite(value)) {
    Log::Warning(kCategory, "\"" + key + "\": " + std::to_string(value) + " cannot be stored; the setting keeps " +
                                (HasKey(key) ? "its value" : "its default"));
    return;
  }
  Put(key, value);
}

void SettingsStore::SetString(const std::string& key, const std::string& value) {
  Put(key, value);
}

bool SettingsStore::HasKey(const std::string& key) const {
  return values_.count(key) > 0;
}

std::optional<SettingsStore::Value> SettingsStore::Peek(const std::string& key) const {
  auto it = values_.find(key);
  if (it == values_.end()) return std::nullopt;
  return it->second;
}

void SettingsStore::DeleteKey(const std::string& key) {
  auto it = values_.find(key);
  if (it != values_.end()) {
    bytes_ -= SettingsEntryBytes(key, it->second);
    values_.erase(it);
  } else if (!changed_.count(key)) {
    return;
  }
  changed_.erase(key);
  deleted_.insert(key);
  dirty_ = true;
}

void SettingsStore::DeleteAll() {
  values_.clear();
  // Earlier edits are void once everything is cleared; later ones are applied on top of the clear.
  changed_.clear();
  deleted_.clear();
  bytes_ = 0;
  deletedAll_ = true;
  dirty_ = true;
}

// Several sets of one key go out as its latest value. The records are cleared before the outcome
// is known, so a retry depends on the writer keeping what it could not write.
void SettingsStore::HandOver() {
  SettingsChanges c;
  c.clearAll = deletedAll_;
  c.erased = std::move(deleted_);
  for (const std::string& key : changed_)
    if (auto it = values_.find(key); it != values_.end()) c.set.emplace(key, it->second);
  changed_.clear();
  deleted_.clear();
  deletedAll_ = false;
  dirty_ = false;
  writer_->Write(std::move(c));
}

void SettingsStore::Report(bool ok, const std::string& error, double realTime) {
  if (ok) {
    if (saveFailing_) Log::Info(kCategory, path_ + ": settings saved again");
    saveFailing_ = false;
    retryDelay_ = 0;
    return;
  }
  if (!saveFailing_) {
    Log::Error(kCategory, error + "; trying again now and then");
    if (!noticeGiven_) noticeDue_ = true;
  }
  saveFailing_ = true;
  retryDelay_ = retryDelay_ == 0 ? kFirstRetry : std::min(retryDelay_ * 2, kLongestRetry);
  // Failures reported at 10, 11 and 13 set the next try to 11, 13 and 17.
  nextTry_ = realTime + retryDelay_;
}

// True at most once per store, even if saving recovers and fails again.
bool SettingsStore::TakeCannotSaveNotice() {
  if (!noticeDue_) return false;
  noticeDue_ = false;
  noticeGiven_ = true;
  return true;
}

void SettingsStore::FlushIfDirty() {
  // A steady clock, so that changing the system time does not shift the retries. Callers should
  // keep to one overload, since nextTry_ is only comparable with the same clock.
  FlushIfDirty(std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count());
}

void SettingsStore::FlushIfDirty(double realTime) {
  lastTime_ = realTime;
  if (!writer_) {
    changed_.clear();
    deleted_.clear();
    deletedAll_ = false;
    dirty_ = false;
    return;
  }
  // Taken first, since it may start or end the failing state tested below.
  if (auto r = writer_->TakeResult()) Report(r->ok, r->error, realTime);
  if (saveFailing_) {
    // One try at a time, and not before the pause is over.
    if (realTime < nextTry_ || !writer_->idle()) return;
  } else if (!dirty_) {
    return;
  }
  HandOver();
}

// Hands over even when nothing changed, and ignores the retry pause. A new pause counts from
// lastTime_, the time of the last flush.
bool SettingsStore::Save() {
  if (!writer_) {
    FlushIfDirty(lastTime_);
    return true;
  }
  HandOver();
  SettingsWriter::Result r = writer_->Wait();
  Report(r.ok, r.error, lastTime_);
  return r.ok;
}

}  // namespace engine
