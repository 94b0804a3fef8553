/*
 * Merges changed settings over the file on disk and replaces that file in one step, on a
 * background thread. Write queues changes under mutex_ and wakes Run, which takes the whole queue
 * as one batch and does the disk work in WriteNow with the mutex released, so callers do not wait
 * for the disk. The outcome is kept twice: TakeResult hands out result_ once, while last_ stays
 * for Wait. A failed batch returns to the queue, but the next attempt starts only with another
 * Write.
 */
#include "engine/core/SettingsWriter.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace engine {
namespace fs = std::filesystem;
namespace {

// write may take fewer bytes than asked, so the pointer and the count advance by what went out: if
// 4 of 10 bytes are taken, 6 remain from offset 4. A call interrupted by a signal is repeated.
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

// An empty string fails, so a name that ends right after ".tmp." does not count as a temporary
// file.
bool AllDigits(const std::string& s) {
  if (s.empty()) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

}  // namespace

SettingsFileLock::SettingsFileLock(const std::string& path) {
  // The lock sits on a file of its own because the rename in WriteNow replaces the settings file,
  // and a lock on that would stay with the old one.
  fd_ = ::open((path + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd_ >= 0) {
    while (::flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
    }
  }
}

SettingsFileLock::~SettingsFileLock() {
  if (fd_ >= 0) {
    ::flock(fd_, LOCK_UN);
    ::close(fd_);
  }
}

std::optional<std::string> ReadSettingsFile(const std::string& path, std::string& error) {
  error.clear();
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) {
    if (errno != ENOENT && errno != ENOTDIR) error = std::string("cannot be read (") + std::strerror(errno) + ")";
    return std::nullopt;
  }
  if (S_ISDIR(st.st_mode)) {
    error = "is a folder, not a settings file";
    return std::nullopt;
  }
  if (!S_ISREG(st.st_mode)) {
    error = "is not a regular file";
    return std::nullopt;
  }
  if (std::uintmax_t(st.st_size) > kMaxSettingsFileBytes) {
    error = "is " + std::to_string(st.st_size) + " bytes, more than the " +
            std::to_string(kMaxSettingsFileBytes / (1024 * 1024)) + " MB a settings file may hold";
    return std::nullopt;
  }
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  if (!in || !(s << in.rdbuf())) {
    // Streaming an empty file inserts nothing, which sets the fail bit on s, so a valid file of 0
    // bytes arrives here too and is returned as empty text.
    if (st.st_size == 0 && in) return std::string();
    error = std::string("cannot be read (") + std::strerror(errno) + ")";
    return std::nullopt;
  }
  return s.str();
}

void RemoveStaleTemporaryFiles(const std::string& path) {
  const fs::path target(path);
  // A bare file name has an empty parent path, which cannot be opened as a folder.
  const fs::path dir = target.parent_path().empty() ? fs::path(".") : target.parent_path();
  const std::string prefix = target.filename().string() + ".tmp.";
  std::error_code ec;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    // For settings.json, "settings.json.tmp.4121" is removed and "settings.json.tmp.old" stays.
    if (name.rfind(prefix, 0) == 0 && AllDigits(name.substr(prefix.size())) && it->is_regular_file(ec))
      fs::remove(it->path(), ec);
  }
}

SettingsWriter::SettingsWriter(std::string path, SettingsValues known)
    : path_(std::move(path)), known_(std::move(known)) {}

SettingsWriter::~SettingsWriter() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  if (thread_.joinable()) thread_.join();
}

void SettingsWriter::Write(SettingsChanges changes) {
  {
    std::lock_guard lock(mutex_);
    pending_.Merge(std::move(changes));
    requested_ = true;
    // The thread starts with the first write, so a writer that is never asked to write has none.
    if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
  }
  wake_.notify_all();
}

std::optional<SettingsWriter::Result> SettingsWriter::TakeResult() {
  std::lock_guard lock(mutex_);
  std::optional<Result> r = std::move(result_);
  result_.reset();
  return r;
}

SettingsWriter::Result SettingsWriter::Wait() {
  std::unique_lock lock(mutex_);
  done_.wait(lock, [&] { return !requested_ && !writing_; });
  // The caller gets this result directly; clearing it keeps TakeResult from delivering it a second
  // time.
  result_.reset();
  return last_;
}

bool SettingsWriter::idle() const {
  std::lock_guard lock(mutex_);
  return !requested_ && !writing_;
}

void SettingsWriter::Run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    // When both flags are set the write goes first, so changes handed over before the destructor
    // ran still get their attempt.
    wake_.wait(lock, [&] { return stop_ || requested_; });
    if (!requested_) return;  // stopping, nothing asked for
    SettingsChanges batch = std::move(pending_);
    pending_ = {};
    requested_ = false;
    writing_ = true;
    lock.unlock();
    Result r = WriteNow(batch);
    // known_ needs no mutex because only this thread uses it after construction. It advances only
    // on success, so it never holds changes that did not reach the disk.
    if (r.ok) batch.ApplyTo(known_);
    lock.lock();
    if (!r.ok) {
      // Keep the changes: what came in meanwhile goes on top of them.
      batch.Merge(std::move(pending_));
      pending_ = std::move(batch);
    }
    writing_ = false;
    last_ = r;
    result_ = r;
    done_.notify_all();
    if (stop_ && !requested_) return;
  }
}

SettingsWriter::Result SettingsWriter::WriteNow(const SettingsChanges& changes) {
  Result r;
  std::error_code ec;
  const fs::path target(path_);
  fs::create_directories(target.parent_path(), ec);
  // Held until return: if another copy wrote between the read and the rename, its keys would be
  // lost.
  SettingsFileLock lock(path_);

  // Merge over what another running copy may have written meanwhile; a file
  // that went bad under us is replaced by our own view.
  std::string readError;
  auto disk = ReadSettingsFile(path_, readError);
  // The base is the file's content when it parses, an empty set when there is no file, and known_
  // when the file is unreadable or invalid.
  std::optional<SettingsValues> parsed;
  if (disk)
    parsed = ParseSettings(*disk, nullptr, nullptr);
  else if (readError.empty())
    parsed = SettingsValues{};
  SettingsValues merged = parsed ? std::move(*parsed) : known_;
  changes.ApplyTo(merged);
  const std::string data = SerializeSettings(merged);

  // The process id keeps two running copies apart, and staying in the same folder keeps the rename
  // within one file system.
  const std::string tmp = path_ + ".tmp." + std::to_string(::getpid());
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    r.error = path_ + ": cannot write (" + std::strerror(errno) + "); settings not saved";
    return r;
  }
  // The data must be on disk before the rename, or a power loss could leave the final name on an
  // incomplete file.
  bool ok = WriteAll(fd, data) && ::fsync(fd) == 0;
  // close and unlink may overwrite errno, so the first cause is saved for the message.
  int savedErrno = errno;
  ::close(fd);
  if (!ok || ::rename(tmp.c_str(), path_.c_str()) != 0) {
    if (ok) savedErrno = errno;
    ::unlink(tmp.c_str());
    r.error = path_ + ": cannot write (" + std::strerror(savedErrno) + "); settings not saved";
    return r;
  }
  // Make the rename itself durable.
  int dir = ::open(target.parent_path().empty() ? "." : target.parent_path().c_str(), O_RDONLY | O_DIRECTORY);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  r.ok = true;
  return r;
}

}  // namespace engine
