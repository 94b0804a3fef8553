#pragma once
// Components: behaviour attached to a game object.
//
// Callback order for one component:
//   Awake (on creation, or on first activation if created inactive)
//   OnEnable (whenever it becomes enabled and active in the hierarchy)
//   Start (once, before its first FixedUpdate/Update; a component created
//          during a frame starts at the beginning of the next frame)
//   FixedUpdate (0..n times a frame, fixed step), Update, LateUpdate
//   OnDisable (whenever it stops being enabled and active)
//   OnDestroy (when destroyed, at the end of the frame; only after Awake)
// OnApplicationPause(paused) and OnApplicationQuit reach every live component.
// Trigger, collision and controller-hit callbacks come from the physics module.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Log.h"
#include "engine/core/Routine.h"

namespace engine {

class GameObject;
class Transform;
class Engine;
class Collider;
struct Collision;
struct ControllerColliderHit;

// The per-frame callbacks a component type overrides, as bits. The engine
// visits in each phase only the components whose type overrides it.
namespace ComponentPhases {
constexpr std::uint8_t kFixedUpdate = 1;
constexpr std::uint8_t kUpdate = 2;
constexpr std::uint8_t kLateUpdate = 4;
// A component made without its type known (new T handed over as a base pointer).
constexpr std::uint8_t kAll = kFixedUpdate | kUpdate | kLateUpdate;
}  // namespace ComponentPhases

// Bumped whenever, anywhere, an object's active state, a component's enabled
// or destroying state or an object's list of components changes, so caches
// of the object tree (the interface's raycast targets) can tell in O(1) that
// none of it changed.
unsigned ObjectStateEpoch();
namespace detail {
void TouchObjectState();
}  // namespace detail

class Component : public Tracked {
 public:
  Component() = default;
  ~Component() override;

  GameObject* gameObject() const { return gameObject_; }
  Transform* transform() const;
  Engine& engine() const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool isActiveAndEnabled() const;
  bool started() const { return started_; }
  bool awoken() const { return awoken_; }
  // True once Destroy was asked for, before the end of the frame removes it.
  bool destroying() const { return destroying_; }
  // Added at run time from other data (a model's meshes on an authored
  // object): not saved, as for GameObject::generated.
  bool generated = false;

  // The name used in log lines; defaults to the object's name.
  virtual std::string logCategory() const;
  // The type name shown in logs and by the scene tools.
  virtual const char* typeName() const { return "Component"; }

  // Shortcuts that look on this component's object.
  template <typename T>
  T* GetComponent() const;
  const std::string& tag() const;
  bool CompareTag(const std::string& t) const;

  // Routines started on this component. A routine runs until its first wait
  // at once, then is stepped once a frame. It stops when this component's
  // object is deactivated or destroyed.
  RoutineHandle StartCoroutine(Routine routine);
  RoutineHandle StartCoroutine(const std::string& name, Routine routine);
  void StopCoroutine(const std::string& name);
  void StopCoroutine(const RoutineHandle& routine);
  void StopAllCoroutines();
  bool IsCoroutineRunning(const std::string& name) const;

  // Delayed calls by name, on game time (time scale 0 holds them). They go
  // on while the object is inactive and end when the component is destroyed.
  void Invoke(const std::string& name, float delay, std::function<void()> fn);
  void InvokeRepeating(const std::string& name, float delay, float period, std::function<void()> fn);
  void CancelInvoke(const std::string& name);
  void CancelInvoke();
  bool IsInvoking(const std::string& name) const;
  bool IsInvoking() const;

  void LogInfo(const std::string& message) const { Log::Info(logCategory(), message); }
  void LogWarning(const std::string& message) const { Log::Warning(logCategory(), message); }
  void LogError(const std::string& message) const { Log::Error(logCategory(), message); }

  // Engine callbacks; override what you need.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  // Once, when the application quits, before objects are destroyed.
  virtual void OnApplicationQuit() {}
  virtual void OnTriggerEnter(Collider& /*other*/) {}
  virtual void OnTriggerStay(Collider& /*other*/) {}
  virtual void OnTriggerExit(Collider& /*other*/) {}
  virtual void OnCollisionEnter(const Collision& /*collision*/) {}
  virtual void OnCollisionExit(const Collision& /*collision*/) {}
  // A character controller on this object touched a collider during Move.
  virtual void OnControllerColliderHit(const ControllerColliderHit& /*hit*/) {}

 private:
  friend class GameObject;
  friend class Engine;
  friend class ComponentIndex;
  template <typename T, typename... Args>
  friend std::unique_ptr<T> MakeComponent(Args&&... args);

  GameObject* gameObject_ = nullptr;
  std::uint8_t phases_ = ComponentPhases::kAll;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enabledCalled_ = false;  // OnEnable delivered and OnDisable not yet
  bool destroying_ = false;
  bool destroyed_ = false;
};

// A callback counts as overridden unless &T::F names the base's own; an
// override the engine cannot see (private) counts too, so it is never skipped.
template <typename T>
constexpr std::uint8_t PhasesOverriddenBy() {
  using Base = void (Component::*)();
  std::uint8_t phases = 0;
  if (!requires { requires std::is_same_v<decltype(&T::FixedUpdate), Base>; }) phases |= ComponentPhases::kFixedUpdate;
  if (!requires { requires std::is_same_v<decltype(&T::Update), Base>; }) phases |= ComponentPhases::kUpdate;
  if (!requires { requires std::is_same_v<decltype(&T::LateUpdate), Base>; }) phases |= ComponentPhases::kLateUpdate;
  return phases;
}

// Makes a component that knows which phases its type takes part in.
template <typename T, typename... Args>
std::unique_ptr<T> MakeComponent(Args&&... args) {
  static_assert(std::is_base_of_v<Component, T>);
  auto c = std::make_unique<T>(std::forward<Args>(args)...);
  c->phases_ = PhasesOverriddenBy<T>();
  return c;
}

}  // namespace engine

// Component::GetComponent is defined at the end of GameObject.h.
#include "engine/core/GameObject.h"
