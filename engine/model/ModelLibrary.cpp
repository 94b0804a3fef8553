/*
 * Turns paths under the assets folder into parsed models and caches the outcome per path, failures
 * included. Load does the reading and the check for changed files; Get goes through it and adds
 * the error log. Models are handed out as shared pointers, so one in use stays alive after its
 * entry is replaced.
 */
#include "engine/model/ModelLibrary.h"

#include "engine/core/Engine.h"
#include "engine/core/KeptUntilExit.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/model/GltfImport.h"
#include "engine/scene/AssetPaths.h"

namespace engine {

// `full` may already be filled when the link check refuses the path, so callers must go by the
// return value.
bool ResolveAssetFile(const std::string& assetsDir, const std::string& relative, std::string& full, std::string& why) {
  if (!IsSafeAssetPath(relative, why)) return false;
  full = JoinAssetPath(assetsDir, relative);
  // A link inside the folder may still point out of it.
  if (!StaysInside(assetsDir, relative)) {
    why = "the path leads outside the assets folder (through a link)";
    return false;
  }
  return true;
}

ModelLibrary* ModelLibrary::Of(const Engine& engine) {
  return engine.GetSystem<ModelLibrary>();
}

// An entry without a model or a stamp counts as unchanged, so a failed read is not repeated on
// each request.
bool ModelLibrary::Unchanged(Entry& e) {
  const std::int64_t frame = Time::frameCount();
  if (!e.model || !e.stamp || e.lookedAt == frame) return true;
  e.lookedAt = frame;
  const std::optional<FileStamp> now = FileStamp::Of(e.full);
  // A file that cannot be stamped now keeps the model already read.
  return !now || *now == *e.stamp;
}

void ModelLibrary::LeaveDataToExit() {
  KeepUntilExit(loaded_);
}

ModelPtr ModelLibrary::Load(const std::string& path, std::string& error) {
  auto found = loaded_.find(path);
  if (found != loaded_.end() && !Unchanged(found->second)) {
    loaded_.erase(found);
    found = loaded_.end();
  }
  if (found == loaded_.end()) {
    Entry e;
    std::string full, why;
    if (!ResolveAssetFile(assetsDir_, path, full, why)) {
      e.error = Str(JoinAssetPath(assetsDir_, path), ": ", why);
    } else {
      // Stamped before reading: a change while it is read shows next time.
      // Without a stamp to compare, it is kept as read.
      e.full = full;
      e.stamp = FileStamp::Of(full);
      e.lookedAt = Time::frameCount();
      if (!(e.model = ReadModelFile(full, why))) e.error = Str(full, ": ", why);
    }
    if (e.model)
      for (const std::string& p : e.model->problems) Log::Warning("Models", Str(full, ": ", p));
    found = loaded_.emplace(path, std::move(e)).first;
  }
  error = found->second.error;
  return found->second.model;
}

ModelPtr ModelLibrary::Get(const std::string& path) {
  std::string error;
  ModelPtr m = Load(path, error);
  // Load has just ensured this entry, so the lookup adds none. The flag lives in the entry, so a
  // file read again can be reported again.
  Entry& e = loaded_[path];
  if (!m && !e.reported) {
    e.reported = true;
    Log::Error("Models", error + "; objects using it show nothing");
  }
  return m;
}

}  // namespace engine
