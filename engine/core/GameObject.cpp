/*
 * Implements a game object's component list, its active state and the static functions for
 * creating, finding and destroying objects. Attach and RefreshActive share the job of sending
 * Awake, OnEnable and OnDisable, and use flags on each component so that Awake runs once and
 * enable and disable alternate. Creation and the searches go through the running engine, while
 * destruction goes through the engine that owns the object.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"

namespace engine {

namespace detail {
const std::vector<Transform*>& ChildrenOf(const GameObject* o) {
  return o->transform()->children();
}
GameObject* ObjectOf(const Transform* t) {
  return t->gameObject();
}
Transform* ParentOf(const Transform* t) {
  return t->parent();
}
}  // namespace detail

GameObject::GameObject(Engine& engine, std::string name, int sceneHandle)
    : engine_(&engine), name_(std::move(name)), sceneHandle_(sceneHandle) {
  // The transform skips Attach, so it is not registered with the engine and is marked awake and
  // started by hand. Being first in the list, it is also the last to be freed.
  auto t = std::make_unique<Transform>();
  transform_ = t.get();
  t->gameObject_ = this;
  t->awoken_ = true;
  t->started_ = true;
  components_.push_back(std::move(t));
}

GameObject::~GameObject() {
  // Components go in reverse order; the transform is last.
  while (!components_.empty()) components_.pop_back();
}

Scene GameObject::scene() const {
  return engine_->scenes().SceneOf(sceneHandle_);
}

Component* GameObject::AddComponent(std::unique_ptr<Component> component) {
  Component* raw = component.get();
  if (!raw) return nullptr;
  Attach(std::move(component));
  return raw;
}

void GameObject::Attach(std::unique_ptr<Component> component) {
  Component* c = component.get();
  c->gameObject_ = this;
  components_.push_back(std::move(component));
  detail::TouchObjectState();
  // Registered before Awake, so the component can be found from its own callback.
  engine_->RegisterComponent(c);
  // A component added to an object already being destroyed shares its fate and gets no Start.
  if (destroying_) c->destroying_ = true;
  if (activeInHierarchy_) {
    c->awoken_ = true;
    c->Awake();
    // Awake may have switched the object off, or off and on again, in which case OnEnable has
    // already run.
    if (c->enabled_ && activeInHierarchy_ && !c->enabledCalled_ && !c->destroyed_) {
      c->enabledCalled_ = true;
      c->OnEnable();
    }
  }
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  Transform* p = transform_->parent();
  // Under an inactive parent only activeSelf_ changes. The callbacks wait until the parent is
  // activated.
  RefreshActive(p ? p->gameObject()->activeInHierarchy_ : true);
}

void GameObject::RefreshActive(bool parentActive) {
  bool now = activeSelf_ && parentActive;
  // The children depend only on this result, so when it is unchanged the whole subtree can be
  // skipped.
  if (now == activeInHierarchy_) return;
  activeInHierarchy_ = now;
  detail::TouchObjectState();
  // Components of this object first, then the children.
  for (std::size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i].get();
    if (c == transform_ || c->destroyed_) continue;
    if (now) {
      if (!c->awoken_) {
        c->awoken_ = true;
        c->Awake();
      }
      // Tested again because Awake, or an earlier component's callback, may have deactivated the
      // object.
      if (c->enabled_ && activeInHierarchy_ && !c->enabledCalled_) {
        c->enabledCalled_ = true;
        c->OnEnable();
      }
    } else {
      if (c->enabledCalled_) {
        c->enabledCalled_ = false;
        c->OnDisable();
      }
      // Routines stop even for a disabled component, and activating the object again does not
      // restart them here.
      engine_->routines().StopAll(c);
    }
  }
  auto kids = transform_->children();  // a callback may re-parent
  // Passes the current state rather than the one computed above, since a callback may have changed
  // it.
  for (Transform* child : kids) child->gameObject()->RefreshActive(activeInHierarchy_);
}

GameObject* GameObject::Create(const std::string& name, Transform* parent) {
  return Engine::instance ? Engine::instance->CreateObject(name, parent) : nullptr;
}

void GameObject::Destroy(GameObject* object) {
  if (object) object->engine_->Destroy(object);
}

void GameObject::Destroy(GameObject* object, float delay) {
  if (!object) return;
  if (delay <= 0) return Destroy(object);
  // The object may be gone before the delay ends, so the call holds a handle and does nothing if
  // it is null. The delay counts game time.
  Handle<GameObject> h(object);
  Engine& e = *object->engine_;
  e.delayedCalls().Schedule(nullptr, "Destroy", e.clock().time + delay, 0, [h] {
    if (GameObject* g = h.get()) GameObject::Destroy(g);
  });
}

void GameObject::Destroy(Component* component) {
  // A component not yet attached to an object has no engine to ask and is ignored.
  if (component && component->gameObject()) component->gameObject()->engine_->Destroy(component);
}

void GameObject::DontDestroyOnLoad(GameObject* object) {
  if (object) object->engine_->DontDestroyOnLoad(object);
}

GameObject* GameObject::Find(const std::string& name) {
  if (!Engine::instance) return nullptr;
  // Scans in creation order, so among objects sharing a name the oldest active one wins.
  for (auto& o : Engine::instance->objects())
    if (o->activeInHierarchy() && !o->destroying() && o->name() == name) return o.get();
  return nullptr;
}

GameObject* GameObject::FindWithTag(const std::string& tag) {
  if (!Engine::instance) return nullptr;
  for (auto& o : Engine::instance->objects())
    if (o->activeInHierarchy() && !o->destroying() && o->tag() == tag) return o.get();
  return nullptr;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(const std::string& tag) {
  std::vector<GameObject*> out;
  // Without a running engine the result is an empty list.
  if (!Engine::instance) return out;
  for (auto& o : Engine::instance->objects())
    if (o->activeInHierarchy() && !o->destroying() && o->tag() == tag) out.push_back(o.get());
  return out;
}

}  // namespace engine
