#pragma once
// Scenes addressed by build index. Loading replaces every loaded scene with
// the new one at the end of the frame; objects moved to the surviving scene
// (GameObject::DontDestroyOnLoad) stay.

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Signal.h"

namespace engine {

class Engine;
class GameObject;

struct Scene {
  int handle = -1;
  int buildIndex = -1;
  std::string name;
  bool isLoaded = false;

  bool IsValid() const { return handle >= 0; }
  bool operator==(const Scene& o) const { return handle == o.handle; }
  // Root objects of this scene, in creation order.
  std::vector<GameObject*> GetRootGameObjects() const;
};

enum class LoadSceneMode { Single, Additive };

class SceneManager {
 public:
  // Fills the freshly created, active scene with its objects. Returns false
  // (after logging why) when the scene could not be built; the scene then
  // stays empty.
  using Builder = std::function<bool(Scene& scene)>;

  explicit SceneManager(Engine& engine);

  // Registers what a build index loads. Replaces an earlier registration.
  void Register(int buildIndex, std::string name, Builder builder);
  int sceneCountInBuildSettings() const;
  bool HasScene(int buildIndex) const;
  std::string NameOf(int buildIndex) const;

  // Asks for the scene to be loaded at the end of this frame (the last
  // request of a frame wins). Unknown build indices log an error.
  void LoadScene(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
  bool loadPending() const { return pending_ >= 0; }

  Scene GetActiveScene() const { return active_; }
  // The scene objects go to when DontDestroyOnLoad is called.
  int persistentHandle() const { return persistentHandle_; }
  Scene SceneOf(int handle) const;

  Signal<Scene, LoadSceneMode> sceneLoaded;
  // Before sceneLoaded, when the builder could not build the scene.
  Signal<Scene> sceneBuildFailed;
  Signal<Scene> sceneUnloaded;

 private:
  friend class Engine;
  void ProcessPending();
  void LoadNow(int buildIndex, LoadSceneMode mode);

  struct Entry {
    std::string name;
    Builder builder;
  };
  Engine& engine_;
  std::map<int, Entry> builders_;
  std::map<int, Scene> loaded_;
  Scene active_;
  int nextHandle_ = 1;
  int persistentHandle_ = 0;
  int pending_ = -1;
  LoadSceneMode pendingMode_ = LoadSceneMode::Single;
};

}  // namespace engine
