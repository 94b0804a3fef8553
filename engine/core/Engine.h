#pragma once
// The engine: owns every game object, the clock, the scenes, routines,
// delayed calls, the random streams, the settings store and the systems, and
// steps them in this order each frame:
//
//   1. clock advances (frame time clamped to maximumDeltaTime, then scaled),
//      then systems' BeginFrame (input)
//   2. Start for components that have not started
//   3. fixed steps: FixedUpdate callbacks, then systems' FixedStep
//   4. Update callbacks, then systems' Update
//   5. delayed calls, then routines
//   6. LateUpdate callbacks, then systems' LateUpdate, then Render
//   7. end of frame: destruction, pending scene load, systems' EndFrame,
//      settings written if they changed
//
// Engine::instance is the running engine; it is cleared when it is destroyed.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/ComponentIndex.h"
#include "engine/core/DelayedCalls.h"
#include "engine/core/EngineSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/core/Signal.h"
#include "engine/core/Time.h"

namespace engine {

class SettingsStore;

struct EngineOptions {
  // Where settings, logs and screenshots go. Empty: nothing is written
  // (tests), and the settings store lives in memory.
  std::string dataDir;
  std::uint64_t seed = 0x5eed;
  bool headless = false;
};

class Engine {
 public:
  static Engine* instance;

  explicit Engine(EngineOptions options = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  const EngineOptions& options() const { return options_; }
  Clock& clock() { return clock_; }
  const Clock& clock() const { return clock_; }
  // Each consumer draws from its own stream (see RandomStream).
  Random& random(RandomStream stream) { return random_[stream]; }
  SceneManager& scenes() { return scenes_; }
  RoutineScheduler& routines() { return routines_; }
  DelayedCalls& delayedCalls() { return delayed_; }
  SettingsStore& settings() { return *settings_; }
  Screen& screen() { return screen_; }

  // One frame of `unscaledDt` real seconds.
  void Step(float unscaledDt);
  // Convenience for tests and headless runs: n frames of dt each.
  void Run(int frames, float dt = 1.0f / 60.0f);
  // Steps frames of dt until `seconds` of game time have passed.
  void RunFor(double seconds, float dt = 1.0f / 60.0f);

  GameObject* CreateObject(const std::string& name, Transform* parent = nullptr);
  void Destroy(GameObject* object);
  void Destroy(Component* component);
  void DontDestroyOnLoad(GameObject* object);

  const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }

  // Both read the engine's index of components by type (see ComponentIndex).
  template <typename T>
  T* FindObjectOfType(bool includeInactive = false) const {
    for (const ComponentIndex::Entry& e : index_.Of<T>(components_))
      if (!e.component->destroyed_ && (includeInactive || e.component->gameObject()->activeInHierarchy()))
        return static_cast<T*>(e.cast);
    return nullptr;
  }
  template <typename T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> out;
    for (const ComponentIndex::Entry& e : index_.Of<T>(components_))
      if (!e.component->destroyed_ && (includeInactive || e.component->gameObject()->activeInHierarchy()))
        out.push_back(static_cast<T*>(e.cast));
    return out;
  }

  // Systems are stepped in the order they were added and destroyed in reverse.
  // Adding one while systems are being stepped is safe (modules add theirs on
  // first use, which may be inside another system's callback); it takes part
  // from then on.
  template <typename T>
  T* AddSystem(std::unique_ptr<T> system) {
    T* raw = system.get();
    systems_.push_back(std::move(system));
    return raw;
  }
  template <typename T>
  T* GetSystem() const {
    for (auto& s : systems_)
      if (auto* t = dynamic_cast<T*>(s.get())) return t;
    return nullptr;
  }

  // Application pause and resume (the phone going to background).
  void SetApplicationPaused(bool paused);
  bool applicationPaused() const { return paused_; }
  Signal<bool> applicationPause;

  // The application is quitting: every live component hears OnApplicationQuit,
  // then applicationQuit fires, once, before any object is destroyed. The
  // engine's destructor calls it when nobody did before.
  void NotifyApplicationQuit();
  Signal<> applicationQuit;

  void Quit() { quitRequested_ = true; }
  // The process ends when this engine does: its destructor still destroys
  // every object (OnDisable, OnDestroy) and saves the settings, but leaves
  // the systems' kept data (parsed files, models) to the exit to free.
  void LeaveDataToExit() { leaveDataToExit_ = true; }
  bool quitRequested() const { return quitRequested_; }

 private:
  friend class GameObject;
  friend class Component;
  friend class SceneManager;

  void RegisterComponent(Component* c);
  // Drops destroyed components from the lists each phase walks.
  void ForgetDestroyed();
  void RunPhase(std::vector<Component*>& list, void (Component::*callback)());
  void DestroyQueued();
  void DestroyNow(std::vector<GameObject*> roots);
  void DestroyComponentNow(Component* c);
  void DestroyAllObjects();

  EngineOptions options_;
  Clock clock_;
  RandomStreams random_;
  RoutineScheduler routines_;
  DelayedCalls delayed_;
  SceneManager scenes_;
  Screen screen_;
  std::unique_ptr<SettingsStore> settings_;
  std::vector<std::unique_ptr<EngineSystem>> systems_;

  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<Component*> components_;  // every component but transforms, in creation order
  mutable ComponentIndex index_;        // the same, by type
  // The same again, each holding only what a phase has to visit: the ones
  // not started yet, and those whose type overrides FixedUpdate, Update and
  // LateUpdate.
  std::vector<Component*> unstarted_;
  std::vector<Component*> fixedUpdaters_;
  std::vector<Component*> updaters_;
  std::vector<Component*> lateUpdaters_;
  std::vector<Handle<GameObject>> objectsToDestroy_;
  std::vector<Handle<Component>> componentsToDestroy_;
  double fixedAccumulator_ = 0;
  bool paused_ = false;
  bool quitRequested_ = false;
  bool quitNotified_ = false;
  bool shuttingDown_ = false;
  bool leaveDataToExit_ = false;
};

}  // namespace engine
