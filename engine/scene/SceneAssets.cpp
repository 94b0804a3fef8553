/*
 * Loads the project settings, scenes and templates from the assets folder and logs what is wrong
 * with them. Scene and template paths are checked with IsSafeAssetPath before a file is read, and
 * the parsed JSON goes to a SceneLoader made for the call around the shared type registry. Parsed
 * scenes come from sceneFiles_, templates from templates_, a map filled on first use. The free
 * functions look up the running engine's SceneAssets and forward to it.
 */
#include "engine/scene/SceneAssets.h"

#include "engine/core/KeptUntilExit.h"
#include "engine/core/Log.h"
#include "engine/scene/AssetPaths.h"
#include "engine/scene/ProjectSettings.h"

namespace engine {
namespace {
void LogFaults(const std::vector<Fault>& faults) {
  for (const Fault& f : faults) Log::Error("Scene", f.ToString());
}
}  // namespace

SceneAssets::SceneAssets(std::string assetsDir) : assetsDir_(std::move(assetsDir)) {}

void SceneAssets::LeaveDataToExit() {
  sceneFiles_.LeaveToExit();
  KeepUntilExit(templates_);
}

std::string SceneAssets::PathOf(const std::string& relative) const {
  return JoinAssetPath(assetsDir_, relative);
}

// Faults are logged even when settings were read. On failure Apply is not reached, so the layers
// and tags in force stay as they were. Run this before loading files that use the project's own
// tags or layers, since SceneReader checks names against those tables.
bool SceneAssets::LoadProjectSettings() {
  std::vector<Fault> faults;
  auto settings = ProjectSettings::Load(PathOf(kProjectFile), faults);
  LogFaults(faults);
  if (!settings) return false;
  settings->Apply();
  return true;
}

bool SceneAssets::LoadScene(const std::string& relativePath) {
  std::string why;
  if (!IsSafeAssetPath(relativePath, why)) {
    Log::Error("Scene", "refused to load the scene \"" + relativePath + "\": " + why);
    return false;
  }
  const std::string path = PathOf(relativePath);
  FaultList faults(path);
  std::shared_ptr<const Json> doc = sceneFiles_.Get(path, faults);
  LogFaults(faults.faults());
  if (!doc) return false;
  Engine* engine = Engine::instance;
  if (!engine) return false;
  LoadResult result = SceneLoader(types_, assetsDir_).Load(*engine, path, *doc, DocumentKind::Scene, nullptr, nullptr);
  LogFaults(result.faults);
  return result.ok;
}

GameObject* SceneAssets::Instantiate(const TemplateRef& ref, Transform* parent) {
  return InstantiateAt(ref, parent, nullptr);
}

GameObject* SceneAssets::Instantiate(const TemplateRef& ref, Transform* parent, const Vec3& position,
                                     const Quat& rotation) {
  Pose pose{position, rotation};
  return InstantiateAt(ref, parent, &pose);
}

GameObject* SceneAssets::InstantiateAt(const TemplateRef& ref, Transform* parent, const Pose* pose) {
  Engine* engine = Engine::instance;
  if (!engine) return nullptr;
  if (ref.empty()) {
    Log::Error("Scene", "Instantiate: no template given");
    return nullptr;
  }
  auto it = templates_.find(ref.path);
  if (it == templates_.end()) {
    // A failed entry is cached too, with usable left false, so a broken file is read and its
    // faults logged once; later calls find the entry and log just the short line below.
    // ClearTemplateCache makes the next call try again.
    CachedTemplate entry;
    std::string why, text, error;
    const std::string path = PathOf(ref.path);
    if (!IsSafeAssetPath(ref.path, why)) {
      Log::Error("Scene", "refused the template \"" + ref.path + "\": " + why);
    } else if (!ReadTextFile(path, text, error)) {
      Log::Error("Scene", path + ": " + kFilePath + ": " + error);
    } else {
      FaultList faults(path);
      if (auto doc = ParseJson(text, faults)) {
        CheckResult check = SceneLoader(types_, assetsDir_).CheckDocument(path, *doc, DocumentKind::Template);
        LogFaults(check.faults);
        entry.usable = check.ok();
        if (entry.usable) entry.doc = std::move(*doc);
      }
      LogFaults(faults.faults());
    }
    it = templates_.emplace(ref.path, std::move(entry)).first;
  }
  if (!it->second.usable) {
    Log::Error("Scene", "Instantiate: the template \"" + ref.path + "\" cannot be used (see the faults above)");
    return nullptr;
  }
  // The document is kept as JSON and read again for each copy, because Build moves the component
  // instances out of the prepared document.
  LoadResult result =
      SceneLoader(types_, assetsDir_).LoadTemplate(*engine, PathOf(ref.path), it->second.doc, parent, pose);
  LogFaults(result.faults);
  return result.ok && !result.roots.empty() ? result.roots.front() : nullptr;
}

namespace {
SceneAssets* RunningAssets() {
  SceneAssets* assets = Engine::instance ? Engine::instance->GetSystem<SceneAssets>() : nullptr;
  if (!assets) Log::Error("Scene", "the engine has no SceneAssets system; no data files can be read");
  return assets;
}
}  // namespace

GameObject* Instantiate(const TemplateRef& ref, Transform* parent) {
  SceneAssets* assets = RunningAssets();
  return assets ? assets->Instantiate(ref, parent) : nullptr;
}

GameObject* Instantiate(const TemplateRef& ref, Transform* parent, const Vec3& position, const Quat& rotation) {
  SceneAssets* assets = RunningAssets();
  return assets ? assets->Instantiate(ref, parent, position, rotation) : nullptr;
}

SceneManager::Builder SceneFileBuilder(std::string relativePath) {
  // The path is captured by value because the builder outlives this call, and the system is looked
  // up when the builder runs, not when it is made.
  return [relativePath](Scene&) {
    SceneAssets* assets = RunningAssets();
    return assets && assets->LoadScene(relativePath);
  };
}

}  // namespace engine
