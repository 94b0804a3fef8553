#include "engine/scene/ParsedFileCache.h"

#include "engine/core/KeptUntilExit.h"

namespace engine {

std::shared_ptr<const Json> ParsedFileCache::Get(const std::string& path, FaultList& faults) {
  // Stamped before reading: a change while it is read shows as a new stamp next time.
  const std::optional<FileStamp> stamp = FileStamp::Of(path);
  if (auto it = files_.find(path); it != files_.end()) {
    if (stamp && it->second.stamp == *stamp) return it->second.doc;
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
  if (stamp) files_[path] = Entry{*stamp, doc};
  return doc;
}

void ParsedFileCache::LeaveToExit() {
  KeepUntilExit(files_);
}

}  // namespace engine
