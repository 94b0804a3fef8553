#include "engine/scene/ParsedFileCache.h"

namespace engine {

std::shared_ptr<const Json> ParsedFileCache::Get(const std::string& path, FaultList& faults) {
  // Stamped before reading: a change while it is read shows as a new stamp next time.
  std::error_code timeError, sizeError;
  const auto time = std::filesystem::last_write_time(path, timeError);
  const auto bytes = std::filesystem::file_size(path, sizeError);
  const bool stamped = !timeError && !sizeError;
  if (auto it = files_.find(path); it != files_.end()) {
    if (stamped && it->second.time == time && it->second.bytes == bytes) return it->second.doc;
    files_.erase(it);
  }
  std::string text, error;
  if (!ReadTextFile(path, text, error)) {
    faults.Add(kFilePath, error);
    return nullptr;
  }
  auto parsed = ParseJson(text, faults);
  if (!parsed) return nullptr;
  auto doc = std::make_shared<const Json>(std::move(*parsed));
  if (stamped) files_[path] = Entry{time, bytes, doc};
  return doc;
}

}  // namespace engine
