#include "engine/core/SettingsStore.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/Log.h"

namespace engine {
namespace fs = std::filesystem;
namespace {

constexpr const char* kCategory = "Settings";
constexpr int kFormat = 1;

std::optional<std::string> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

bool WriteAll(int fd, const std::string& data) {
  const char* p = data.data();
  std::size_t left = data.size();
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += n;
    left -= std::size_t(n);
  }
  return true;
}

// Holds an exclusive lock on "<path>.lock" for as long as it lives.
class FileLock {
 public:
  explicit FileLock(const std::string& path) {
    fd_ = ::open((path + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd_ >= 0) {
      while (::flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
      }
    }
  }
  ~FileLock() {
    if (fd_ >= 0) {
      ::flock(fd_, LOCK_UN);
      ::close(fd_);
    }
  }
  bool ok() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

std::string Stamp() {
  char buf[32];
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
  return buf;
}

}  // namespace

SettingsStore::SettingsStore(std::string path) : path_(std::move(path)) { Load(); }

SettingsStore::~SettingsStore() {
  if (dirty_) Save();
}

std::optional<std::map<std::string, SettingsStore::Value>> SettingsStore::Parse(const std::string& text,
                                                                              std::string* error) {
  auto fail = [&](const std::string& why) -> std::optional<std::map<std::string, Value>> {
    if (error) *error = why;
    return std::nullopt;
  };
  nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  if (j.is_discarded()) return fail("not valid JSON");
  if (!j.is_object()) return fail("the top level is not an object");
  if (!j.contains("format") || !j["format"].is_number_integer()) return fail("no \"format\" number");
  if (j["format"].get<int>() != kFormat) return fail("unknown format " + j["format"].dump());
  if (!j.contains("values") || !j["values"].is_object()) return fail("no \"values\" object");
  std::map<std::string, Value> out;
  for (auto& [key, v] : j["values"].items()) {
    if (v.is_number_integer()) {
      long long n = v.get<long long>();
      if (n < INT32_MIN || n > INT32_MAX) return fail("value of \"" + key + "\" is out of the integer range");
      out[key] = int(n);
    } else if (v.is_number_float()) {
      out[key] = float(v.get<double>());
    } else if (v.is_string()) {
      out[key] = v.get<std::string>();
    } else {
      return fail("value of \"" + key + "\" is neither a number nor a string");
    }
  }
  return out;
}

std::string SettingsStore::Serialize(const std::map<std::string, Value>& values) {
  nlohmann::ordered_json j;
  j["format"] = kFormat;
  nlohmann::ordered_json v = nlohmann::ordered_json::object();
  for (auto& [key, value] : values) {
    if (auto* i = std::get_if<int>(&value))
      v[key] = *i;
    else if (auto* f = std::get_if<float>(&value))
      v[key] = double(*f);
    else
      v[key] = std::get<std::string>(value);
  }
  j["values"] = v;
  return j.dump(2) + "\n";
}

void SettingsStore::Load() {
  if (path_.empty()) return;
  std::error_code ec;
  fs::create_directories(fs::path(path_).parent_path(), ec);
  FileLock lock(path_);
  auto text = ReadFile(path_);
  if (!text) return;  // first run
  std::string why;
  auto parsed = Parse(*text, &why);
  if (parsed) {
    values_ = std::move(*parsed);
    return;
  }
  damagedCopy_ = path_ + ".damaged-" + Stamp();
  for (int n = 1; fs::exists(damagedCopy_, ec); ++n) damagedCopy_ = path_ + ".damaged-" + Stamp() + "-" + std::to_string(n);
  fs::rename(path_, damagedCopy_, ec);
  if (ec) {
    Log::Warning(kCategory, path_ + ": damaged (" + why + "), and it could not be moved aside (" + ec.message() +
                                "); using the defaults");
    damagedCopy_.clear();
  } else {
    Log::Warning(kCategory, path_ + ": damaged (" + why + "); kept as " + damagedCopy_ + ", using the defaults");
  }
}

void SettingsStore::Changed(const std::string& key) {
  changed_.insert(key);
  deleted_.erase(key);
  dirty_ = true;
}

int SettingsStore::GetInt(const std::string& key, int d) const {
  auto it = values_.find(key);
  if (it == values_.end()) return d;
  auto* v = std::get_if<int>(&it->second);
  return v ? *v : d;
}

float SettingsStore::GetFloat(const std::string& key, float d) const {
  auto it = values_.find(key);
  if (it == values_.end()) return d;
  auto* v = std::get_if<float>(&it->second);
  return v ? *v : d;
}

std::string SettingsStore::GetString(const std::string& key, const std::string& d) const {
  auto it = values_.find(key);
  if (it == values_.end()) return d;
  auto* v = std::get_if<std::string>(&it->second);
  return v ? *v : d;
}

void SettingsStore::SetInt(const std::string& key, int value) {
  values_[key] = value;
  Changed(key);
}

void SettingsStore::SetFloat(const std::string& key, float value) {
  values_[key] = value;
  Changed(key);
}

void SettingsStore::SetString(const std::string& key, const std::string& value) {
  values_[key] = value;
  Changed(key);
}

bool SettingsStore::HasKey(const std::string& key) const { return values_.count(key) > 0; }

void SettingsStore::DeleteKey(const std::string& key) {
  if (!values_.erase(key) && !changed_.count(key)) return;
  changed_.erase(key);
  deleted_.insert(key);
  dirty_ = true;
}

void SettingsStore::DeleteAll() {
  values_.clear();
  changed_.clear();
  deleted_.clear();
  deletedAll_ = true;
  dirty_ = true;
}

void SettingsStore::FlushIfDirty() {
  if (dirty_) Save();
}

bool SettingsStore::Save() {
  if (path_.empty()) {
    dirty_ = false;
    return true;
  }
  std::error_code ec;
  fs::path target(path_);
  fs::create_directories(target.parent_path(), ec);
  FileLock lock(path_);
  if (!lock.ok()) Log::Warning(kCategory, path_ + ": cannot take the write lock; writing without it");

  // Merge over what another running copy may have written meanwhile.
  std::map<std::string, Value> merged;
  auto disk = ReadFile(path_);
  auto parsed = disk ? Parse(*disk) : std::optional<std::map<std::string, Value>>(std::map<std::string, Value>{});
  if (!parsed) {
    merged = values_;  // the file went bad under us: our full view is the best there is
  } else {
    merged = deletedAll_ ? std::map<std::string, Value>{} : std::move(*parsed);
    for (auto& key : deleted_) merged.erase(key);
    for (auto& key : changed_) {
      auto it = values_.find(key);
      if (it != values_.end()) merged[key] = it->second;
    }
  }
  std::string data = Serialize(merged);

  std::string tmp = path_ + ".tmp." + std::to_string(::getpid());
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    Log::Error(kCategory, tmp + ": cannot create (" + std::strerror(errno) + "); settings not saved");
    return false;
  }
  bool ok = WriteAll(fd, data) && ::fsync(fd) == 0;
  int savedErrno = errno;
  ::close(fd);
  if (!ok || ::rename(tmp.c_str(), path_.c_str()) != 0) {
    if (ok) savedErrno = errno;
    ::unlink(tmp.c_str());
    Log::Error(kCategory, path_ + ": cannot write (" + std::strerror(savedErrno) + "); settings not saved");
    return false;
  }
  // Make the rename itself durable.
  int dir = ::open(target.parent_path().empty() ? "." : target.parent_path().c_str(), O_RDONLY | O_DIRECTORY);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  changed_.clear();
  deleted_.clear();
  deletedAll_ = false;
  dirty_ = false;
  return true;
}

}  // namespace engine
