#pragma once
// The models scene files name, read once each from the assets folder and
// kept while the engine runs: every object showing a model shares its
// meshes, materials and pictures, so the GPU holds one copy. A file whose
// modification time or size changed is read again (looked at once a frame
// at most, so a scene's load pays one look per file). A path that
// leaves the assets folder (absolute, "..", or a link pointing out) is
// refused; a file that cannot be read or is damaged is reported once, naming
// it, and the objects that want it show nothing.

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "engine/core/EngineSystem.h"
#include "engine/core/FileStamp.h"
#include "engine/model/ModelData.h"

namespace engine {

class Engine;

// The full path of `relative` in the assets folder, for reading. False with
// the reason when the path is refused.
bool ResolveAssetFile(const std::string& assetsDir, const std::string& relative, std::string& full, std::string& why);

class ModelLibrary final : public EngineSystem {
 public:
  explicit ModelLibrary(std::string assetsDir) : assetsDir_(std::move(assetsDir)) {}
  static ModelLibrary* Of(const Engine& engine);
  const char* systemName() const override { return "Models"; }
  void LeaveDataToExit() override;

  const std::string& assetsDir() const { return assetsDir_; }
  // The model, or null (logged once per path) when it is refused.
  ModelPtr Get(const std::string& path);
  // The same without logging: `error` says what is wrong ("FILE: what").
  ModelPtr Load(const std::string& path, std::string& error);
  std::size_t loadedCount() const { return loaded_.size(); }

 private:
  struct Entry {
    ModelPtr model;
    std::string error;
    bool reported = false;
    std::string full;
    std::optional<FileStamp> stamp;
    std::int64_t lookedAt = 0;  // the frame the stamp was last compared
  };
  // False when the file changed since it was read.
  static bool Unchanged(Entry& e);
  std::string assetsDir_;
  std::map<std::string, Entry> loaded_;
};

}  // namespace engine
