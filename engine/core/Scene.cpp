/*
 * Loads scenes by build index in two steps: LoadScene only records a request, and ProcessPending
 * later carries it out through LoadNow. Scenes hold no objects; an object belongs to a scene by
 * carrying its handle. Handles count up from 1 and 0 marks the persistent scene, so loading the
 * same index twice gives two distinct scenes.
 */
#include "engine/core/Scene.h"

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"

namespace engine {

std::vector<GameObject*> Scene::GetRootGameObjects() const {
  std::vector<GameObject*> out;
  if (!Engine::instance) return out;
  for (auto& o : Engine::instance->objects())
    if (o->sceneHandle() == handle && !o->transform()->parent() && !o->destroying()) out.push_back(o.get());
  return out;
}

SceneManager::SceneManager(Engine& engine) : engine_(engine) {
  // Objects made before any scene is loaded go to an untitled scene.
  active_ = Scene{nextHandle_++, -1, "Untitled", true};
  loaded_[active_.handle] = active_;
}

void SceneManager::Register(int buildIndex, std::string name, Builder builder) {
  builders_[buildIndex] = Entry{std::move(name), std::move(builder)};
}

int SceneManager::sceneCountInBuildSettings() const {
  return int(builders_.size());
}

bool SceneManager::HasScene(int buildIndex) const {
  return builders_.count(buildIndex) > 0;
}

std::string SceneManager::NameOf(int buildIndex) const {
  auto it = builders_.find(buildIndex);
  return it == builders_.end() ? std::string() : it->second.name;
}

Scene SceneManager::SceneOf(int handle) const {
  if (handle == persistentHandle_) return Scene{persistentHandle_, -1, "DontDestroyOnLoad", true};
  auto it = loaded_.find(handle);
  return it == loaded_.end() ? Scene{} : it->second;
}

// A refused index leaves an earlier request in place: after LoadScene(2), an unregistered 99 still
// lets 2 load.
void SceneManager::LoadScene(int buildIndex, LoadSceneMode mode) {
  if (!HasScene(buildIndex)) {
    Log::Error("SceneManager", "no scene with build index " + std::to_string(buildIndex) + " is registered");
    return;
  }
  pending_ = buildIndex;
  pendingMode_ = mode;
}

void SceneManager::ProcessPending() {
  if (pending_ < 0) return;
  int index = pending_;
  // Reset before loading, so that a request made by the builder or a listener survives for the
  // next call.
  pending_ = -1;
  LoadNow(index, pendingMode_);
}

void SceneManager::LoadNow(int buildIndex, LoadSceneMode mode) {
  if (mode == LoadSceneMode::Single) {
    std::vector<GameObject*> roots;
    for (auto& o : engine_.objects())
      if (o->sceneHandle() != persistentHandle_ && !o->transform()->parent()) roots.push_back(o.get());
    engine_.DestroyNow(roots);
    engine_.DestroyQueued();
    // Listeners are called after loaded_ is emptied, so SceneOf no longer finds the old scenes,
    // while active_ still names the old one.
    auto old = loaded_;
    loaded_.clear();
    for (auto& [h, s] : old) {
      Scene gone = s;
      gone.isLoaded = false;
      sceneUnloaded.Invoke(gone);
    }
  }
  const Entry& entry = builders_.at(buildIndex);
  Scene scene{nextHandle_++, buildIndex, entry.name, true};
  loaded_[scene.handle] = scene;
  active_ = scene;
  Log::Debug("SceneManager", "loading scene " + std::to_string(buildIndex) + " '" + entry.name + "'");
  // A copy, because registering the same index again would replace the stored function while it
  // runs.
  Builder builder = entry.builder;  // the builder may register scenes
  if (builder && !builder(scene)) {
    Log::Error("SceneManager", "scene " + std::to_string(buildIndex) + " '" + entry.name + "' failed to build");
    sceneBuildFailed.Invoke(active_);
  }
  // Also fires after a failed build, as the scene stays loaded and active.
  sceneLoaded.Invoke(active_, mode);
}

}  // namespace engine
