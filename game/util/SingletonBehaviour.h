#pragma once
// A lazily created singleton component. Reading instance() finds an existing
// T in the loaded scenes, or makes an object named after the type with a T
// on it. The slot empties when the component is destroyed or the application
// quits.

#include <string>

#include "engine/core/Engine.h"

namespace velorin {

template <typename T>
class SingletonBehaviour : public engine::Component {
 public:
  static T* instance() {
    if (T* t = _instance.get(); t && !t->destroying()) return t;
    _instance.reset();
    engine::Engine* e = engine::Engine::instance;
    if (!e) return nullptr;
    if (T* found = e->FindObjectOfType<T>(true); found && !found->destroying()) {
      _instance = found;
    } else {
      engine::GameObject* o = e->CreateObject(T::kTypeName);
      _instance = o->AddComponent<T>();
    }
    return _instance.get();
  }
  static bool HasInstance() { return _instance.get() != nullptr && !_instance->destroying(); }
  static bool IsDestroyed() { return !HasInstance(); }

  const char* typeName() const override { return T::kTypeName; }

  void OnDestroy() override { Release(); }
  void OnApplicationQuit() override { Release(); }

 protected:
  // Stops every routine running on the component.
  virtual void onDestruction() { StopAllCoroutines(); }

 private:
  void Release() {
    onDestruction();
    if (_instance.get() == static_cast<T*>(this)) _instance.reset();
  }

  static inline engine::Handle<T> _instance;
};

}  // namespace velorin
