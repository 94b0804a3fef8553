#pragma once
// Data files parsed once and kept, so that a scene visited again (the menu
// after every game) is neither read nor parsed again. A file is read again
// when its modification time or size has changed since, so an edited file
// takes effect on the next load.

#include <map>
#include <memory>
#include <string>

#include "engine/core/FileStamp.h"
#include "engine/scene/Fault.h"
#include "engine/scene/JsonText.h"

namespace engine {

class ParsedFileCache {
 public:
  // The parsed file, or null with what is wrong in `faults` (unreadable, not
  // JSON). A refused file is not kept: the next call reads it again and
  // reports it again.
  std::shared_ptr<const Json> Get(const std::string& path, FaultList& faults);

  std::size_t size() const { return files_.size(); }
  void Clear() { files_.clear(); }
  // Hands every kept file to KeepUntilExit (the process is ending).
  void LeaveToExit();

 private:
  struct Entry {
    FileStamp stamp;
    std::shared_ptr<const Json> doc;
  };
  std::map<std::string, Entry> files_;
};

}  // namespace engine
