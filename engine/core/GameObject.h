#pragma once
// Game objects: a name, a tag, a layer, an active flag, a transform and a
// list of components. Objects are owned by the engine; keep Handle<> to
// them, never raw pointers across frames.

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Scene.h"

namespace engine {

class Transform;
class Engine;

class GameObject final : public Tracked {
 public:
  ~GameObject() override;

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(const std::string& t) const { return tag_ == t; }
  int layer() const { return layer_; }
  void SetLayer(int layer) { layer_ = layer; }

  Transform* transform() const { return transform_; }
  Engine& engine() const { return *engine_; }
  Scene scene() const;
  int sceneHandle() const { return sceneHandle_; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);
  bool destroying() const { return destroying_; }
  // Made at run time from other data (a model's nodes, a spawner's copy):
  // scene files do not save it, since loading the file makes it again.
  bool generated = false;

  // Adds a component of type T. Awake and OnEnable run at once when the
  // object is active in the hierarchy.
  template <typename T, typename... Args>
  T* AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto c = MakeComponent<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    Attach(std::move(c));
    return raw;
  }
  // Adds a component made elsewhere (the scene loader builds them by type name).
  Component* AddComponent(std::unique_ptr<Component> component);

  template <typename T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) return t;
    return nullptr;
  }
  template <typename T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) out.push_back(t);
    return out;
  }
  // Depth first, this object first. Inactive objects are skipped unless asked.
  template <typename T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <typename T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  // This object, then each parent in turn.
  template <typename T>
  T* GetComponentInParent(bool includeInactive = false) const;

  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // Creation and destruction go through the engine that owns the object.
  static GameObject* Create(const std::string& name, Transform* parent = nullptr);
  // Destruction takes effect at the end of the frame (children go too).
  static void Destroy(GameObject* object);
  static void Destroy(GameObject* object, float delay);
  static void Destroy(Component* component);
  // Moves a root object into the scene that survives scene loads.
  static void DontDestroyOnLoad(GameObject* object);
  // First active object with this name in the loaded scenes.
  static GameObject* Find(const std::string& name);
  static GameObject* FindWithTag(const std::string& tag);
  static std::vector<GameObject*> FindGameObjectsWithTag(const std::string& tag);

 private:
  friend class Engine;
  friend class Transform;
  GameObject(Engine& engine, std::string name, int sceneHandle);

  void Attach(std::unique_ptr<Component> component);
  void RefreshActive(bool parentActive);

  Engine* engine_;
  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool destroying_ = false;
  int sceneHandle_ = -1;
  Transform* transform_ = nullptr;
  std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace engine

namespace engine {
namespace detail {
// Hierarchy access for the templates below, which cannot see Transform.
const std::vector<Transform*>& ChildrenOf(const GameObject* o);
GameObject* ObjectOf(const Transform* t);
Transform* ParentOf(const Transform* t);
}  // namespace detail

template <typename T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  T* found = nullptr;
  std::vector<const GameObject*> stack{this};
  while (!stack.empty() && !found) {
    const GameObject* o = stack.back();
    stack.pop_back();
    if (!includeInactive && !o->activeInHierarchy_) continue;
    found = o->GetComponent<T>();
    const auto& kids = detail::ChildrenOf(o);
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back(detail::ObjectOf(*it));
  }
  return found;
}

template <typename T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  std::vector<const GameObject*> stack{this};
  while (!stack.empty()) {
    const GameObject* o = stack.back();
    stack.pop_back();
    if (!includeInactive && !o->activeInHierarchy_) continue;
    for (T* c : o->GetComponents<T>()) out.push_back(c);
    const auto& kids = detail::ChildrenOf(o);
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back(detail::ObjectOf(*it));
  }
  return out;
}

template <typename T>
T* GameObject::GetComponentInParent(bool includeInactive) const {
  for (Transform* t = transform_; t; t = detail::ParentOf(t)) {
    GameObject* o = detail::ObjectOf(t);
    if (!includeInactive && !o->activeInHierarchy_) continue;
    if (T* c = o->GetComponent<T>()) return c;
  }
  return nullptr;
}

template <typename T>
T* Component::GetComponent() const {
  return gameObject_->GetComponent<T>();
}

}  // namespace engine

#include "engine/core/Transform.h"
