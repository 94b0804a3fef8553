/*
 * Drives the frame loop and owns the life of game objects from creation to deletion. Attaching a
 * component registers it in a master list, a type index and the lists of the phases it takes part
 * in, and Step walks those lists. Destroy only marks things and queues handles. DestroyQueued
 * empties the queues near the end of the frame, running the callbacks first, then unlinking the
 * components, then freeing memory. This order matters because the lists hold raw pointers into
 * objects owned elsewhere.
 */
#include "engine/core/Engine.h"

#include <algorithm>
#include <unordered_set>

#include "engine/core/SettingsStore.h"
#include "engine/core/Transform.h"

namespace engine {

Engine* Engine::instance = nullptr;

Engine::Engine(EngineOptions options) : options_(std::move(options)), random_(options_.seed), scenes_(*this) {
  // The newer engine takes over the global pointer, while the older one keeps its own objects.
  if (instance) Log::Warning("Engine", "a second engine replaces the running one");
  instance = this;
  settings_ =
      std::make_unique<SettingsStore>(options_.dataDir.empty() ? std::string() : options_.dataDir + "/settings.json");
}

Engine::~Engine() {
  // Quit callbacks come first, while objects, systems and settings still exist.
  NotifyApplicationQuit();
  shuttingDown_ = true;
  routines_.StopEverything();
  DestroyAllObjects();
  // Cleared after the objects because OnDisable and OnDestroy may have scheduled new calls.
  delayed_.Clear();
  while (!systems_.empty()) systems_.pop_back();
  // Saved after objects and systems are gone, so settings changed during their teardown are still
  // written.
  if (settings_) settings_->Save();
  settings_.reset();
  // A later engine may have taken over the pointer, and it must keep it.
  if (instance == this) instance = nullptr;
}

// Gives up after eight passes, so an OnDestroy that keeps creating objects cannot hang shutdown.
// What is left is then freed without going through DestroyNow.
void Engine::DestroyAllObjects() {
  // Destroying may create or destroy more objects (OnDestroy callbacks).
  for (int pass = 0; pass < 8 && !objects_.empty(); ++pass) {
    // Only roots are collected because DestroyNow walks down to the children itself.
    std::vector<GameObject*> roots;
    for (auto& o : objects_)
      if (!o->transform()->parent()) roots.push_back(o.get());
    DestroyNow(roots);
  }
  objects_.clear();
  components_.clear();
  index_.Clear();
  for (auto* list : {&unstarted_, &fixedUpdaters_, &updaters_, &lateUpdaters_}) list->clear();
}

// Called while a component is being attached, before its Awake, so a search by type made from
// Awake can already find it.
void Engine::RegisterComponent(Component* c) {
  components_.push_back(c);
  index_.Add(c);
  unstarted_.push_back(c);
  if (c->phases_ & ComponentPhases::kFixedUpdate) fixedUpdaters_.push_back(c);
  if (c->phases_ & ComponentPhases::kUpdate) updaters_.push_back(c);
  if (c->phases_ & ComponentPhases::kLateUpdate) lateUpdaters_.push_back(c);
}

// Must run while the components are still allocated, since it reads destroyed_ through the raw
// pointers.
void Engine::ForgetDestroyed() {
  const auto destroyed = [](Component* c) { return c->destroyed_; };
  std::erase_if(components_, destroyed);
  for (auto* list : {&unstarted_, &fixedUpdaters_, &updaters_, &lateUpdaters_}) std::erase_if(*list, destroyed);
  index_.EraseDestroyed();
}

void Engine::RunPhase(std::vector<Component*>& list, void (Component::*callback)()) {
  // Components added during the phase wait for the next one (they have not
  // started anyway); the list is read by index as it may grow meanwhile.
  const std::size_t n = list.size();
  for (std::size_t i = 0; i < n; ++i) {
    Component* comp = list[i];
    // Checked just before each call, as an earlier callback in the same phase may have disabled or
    // deactivated this component.
    if (comp->started_ && !comp->destroyed_ && comp->isActiveAndEnabled()) (comp->*callback)();
  }
}

GameObject* Engine::CreateObject(const std::string& name, Transform* parent) {
  // A child joins its parent's scene, even when another scene is the active one.
  int sceneHandle = parent ? parent->gameObject()->sceneHandle() : scenes_.GetActiveScene().handle;
  objects_.push_back(std::unique_ptr<GameObject>(new GameObject(*this, name, sceneHandle)));
  GameObject* o = objects_.back().get();
  if (parent) o->transform()->SetParent(parent, false);
  return o;
}

void Engine::Destroy(GameObject* object) {
  // An object already marked is covered by an earlier request, its own or an ancestor's, so it is
  // not queued twice.
  if (!object || object->destroying_) return;
  detail::TouchObjectState();
  std::vector<GameObject*> stack{object};
  while (!stack.empty()) {
    GameObject* g = stack.back();
    stack.pop_back();
    // The whole subtree is marked now, so name and tag searches skip it for the rest of the frame,
    // though only the top object is queued.
    g->destroying_ = true;
    for (auto& c : g->components_) c->destroying_ = true;
    for (Transform* t : g->transform()->children()) stack.push_back(t->gameObject());
  }
  objectsToDestroy_.emplace_back(object);
}

void Engine::Destroy(Component* component) {
  if (!component || component->destroying_) return;
  if (dynamic_cast<Transform*>(component)) {
    Log::Error("Engine", "a transform cannot be destroyed on its own; destroy its object instead");
    return;
  }
  component->destroying_ = true;
  detail::TouchObjectState();
  componentsToDestroy_.emplace_back(component);
}

void Engine::DontDestroyOnLoad(GameObject* object) {
  if (!object) return;
  Transform* root = object->transform()->root();
  if (root != object->transform())
    Log::Warning("Engine", "DontDestroyOnLoad on '" + object->name() + "', which is not a root: its root '" +
                               root->gameObject()->name() + "' survives instead");
  // The whole tree moves from the root down, so parent and children never end up in different
  // scenes here.
  std::vector<GameObject*> stack{root->gameObject()};
  while (!stack.empty()) {
    GameObject* g = stack.back();
    stack.pop_back();
    g->sceneHandle_ = scenes_.persistentHandle();
    for (Transform* t : g->transform()->children()) stack.push_back(t->gameObject());
  }
}

void Engine::DestroyComponentNow(Component* c) {
  if (c->destroyed_) return;
  if (c->enabledCalled_) {
    // Cleared before the callback, so code reached from OnDisable cannot trigger a second
    // OnDisable.
    c->enabledCalled_ = false;
    c->OnDisable();
  }
  // A component whose object was never active had no Awake, so it gets no OnDestroy either.
  if (c->awoken_) c->OnDestroy();
  routines_.StopAll(c);
  delayed_.CancelAll(c);
  c->destroyed_ = true;
  detail::TouchObjectState();
}

// Works in stages over all the subtrees: mark everything, run every OnDisable, run every
// OnDestroy, then detach and free. A callback can therefore still reach the other doomed objects,
// as none is freed until the end.
void Engine::DestroyNow(std::vector<GameObject*> roots) {
  // Everything in the subtrees, parents before children.
  std::vector<GameObject*> doomed;
  for (GameObject* r : roots) {
    std::vector<GameObject*> stack{r};
    while (!stack.empty()) {
      GameObject* g = stack.back();
      stack.pop_back();
      doomed.push_back(g);
      const auto& kids = g->transform()->children();
      // Pushed in reverse so the first child is popped first. A root with children A and B gives
      // root, A, A's descendants, B.
      for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back((*it)->gameObject());
    }
  }
  for (GameObject* g : doomed) {
    g->destroying_ = true;
    for (auto& c : g->components_) c->destroying_ = true;
  }
  for (GameObject* g : doomed)
    for (auto& c : g->components_)
      if (c->enabledCalled_) {
        c->enabledCalled_ = false;
        c->OnDisable();
      }
  for (GameObject* g : doomed)
    for (auto& c : g->components_) DestroyComponentNow(c.get());
  for (GameObject* r : roots) r->transform()->Detach();

  std::unordered_set<const GameObject*> gone(doomed.begin(), doomed.end());
  ForgetDestroyed();
  // Move them out first: their destructors must not see a half-erased list.
  std::vector<std::unique_ptr<GameObject>> dying;
  std::vector<std::unique_ptr<GameObject>> keep;
  keep.reserve(objects_.size());
  // Splits the list while keeping creation order. Objects created by the callbacks are not in the
  // doomed set and stay.
  for (auto& o : objects_) (gone.count(o.get()) ? dying : keep).push_back(std::move(o));
  objects_ = std::move(keep);
  dying.clear();
  detail::TouchObjectState();
}

// Callbacks may queue more destruction, so it repeats until both queues are empty, for at most 16
// passes.
void Engine::DestroyQueued() {
  for (int pass = 0; pass < 16; ++pass) {
    if (objectsToDestroy_.empty() && componentsToDestroy_.empty()) return;
    auto components = std::move(componentsToDestroy_);
    // Emptied before any callback runs, so new requests collect here for the next pass.
    componentsToDestroy_.clear();
    for (auto& h : components) {
      Component* c = h.get();
      // The handle is null when the component has already gone with its object.
      if (!c || c->destroyed_) continue;
      GameObject* owner = c->gameObject();
      DestroyComponentNow(c);
      // Every raw pointer to the component is dropped before the owner's list frees it below.
      std::erase_if(components_, [c](Component* x) { return x == c; });
      for (auto* phase : {&unstarted_, &fixedUpdaters_, &updaters_, &lateUpdaters_})
        std::erase_if(*phase, [c](Component* x) { return x == c; });
      index_.Erase(c);
      auto& list = owner->components_;
      std::erase_if(list, [c](const std::unique_ptr<Component>& x) { return x.get() == c; });
      detail::TouchObjectState();
    }
    auto objects = std::move(objectsToDestroy_);
    objectsToDestroy_.clear();
    std::vector<GameObject*> roots;
    for (auto& h : objects)
      if (GameObject* g = h.get()) roots.push_back(g);
    // A root whose parent is also doomed goes with its parent.
    std::unordered_set<GameObject*> set(roots.begin(), roots.end());
    // If a child is destroyed first and its grandparent later, both are queued. Only the
    // grandparent is kept here, so the child is not processed twice.
    std::vector<GameObject*> top;
    for (GameObject* g : roots) {
      bool covered = false;
      for (Transform* p = g->transform()->parent(); p; p = p->parent())
        if (set.count(p->gameObject())) covered = true;
      if (!covered) top.push_back(g);
    }
    if (!top.empty()) DestroyNow(top);
  }
  Log::Warning("Engine", "objects kept destroying other objects for 16 passes; the rest goes next frame");
}

void Engine::Step(float unscaledDt) {
  if (unscaledDt < 0) unscaledDt = 0;
  Clock& c = clock_;
  c.frameCount++;
  c.unscaledDeltaTime = unscaledDt;
  c.unscaledTime += unscaledDt;
  // With a maximum of 0.1 and a time scale of 0.5, a frame of 0.3 seconds advances game time by
  // 0.05, while unscaledTime advances by the full 0.3.
  float dt = std::min(unscaledDt, c.maximumDeltaTime) * c.timeScale;
  c.deltaTime = dt;
  c.time += dt;
  for (auto& s : systems_) s->BeginFrame();

  // Start: new components, in creation order (ones created by a Start too).
  for (std::size_t i = 0; i < unstarted_.size(); ++i) {
    Component* comp = unstarted_[i];
    if (!comp->started_ && !comp->destroying_ && comp->isActiveAndEnabled()) {
      comp->started_ = true;
      comp->Start();
    }
  }
  // Inactive or disabled components stay in the list and get their Start in a later frame once
  // enabled.
  std::erase_if(unstarted_, [](Component* c) { return c->started_; });

  fixedAccumulator_ += dt;
  int steps = 0;
  // A maximum of 0.25 with a fixed step of 0.1 allows 3 steps. A time scale above 1 can ask for
  // more than that.
  const int maxSteps = std::max(1, int(c.maximumDeltaTime / c.fixedDeltaTime) + 1);
  // Unused time carries over: a step of 0.02 and 0.05 accumulated give two steps and leave 0.01.
  // The small tolerance keeps rounding from delaying a step that is due.
  while (fixedAccumulator_ + 1e-9 >= c.fixedDeltaTime && steps < maxSteps) {
    fixedAccumulator_ -= c.fixedDeltaTime;
    ++steps;
    c.fixedTime += c.fixedDeltaTime;
    c.inFixedStep = true;
    RunPhase(fixedUpdaters_, &Component::FixedUpdate);
    for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->FixedStep(c.fixedDeltaTime);
    c.inFixedStep = false;
  }
  // At the cap, at most one step of backlog is kept, so a slow stretch does not pile up work for
  // later frames.
  if (steps == maxSteps) fixedAccumulator_ = std::min(fixedAccumulator_, double(c.fixedDeltaTime));

  RunPhase(updaters_, &Component::Update);
  for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->Update();

  // Delayed calls follow game time, so they stand still at time scale 0.
  delayed_.Tick(c.time);
  routines_.Tick();

  RunPhase(lateUpdaters_, &Component::LateUpdate);
  for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->LateUpdate();
  for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->Render();

  DestroyQueued();
  scenes_.ProcessPending();
  for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->EndFrame();
  screen_.ClearSubmitted();
  // Uses real time, so a time scale of 0 does not hold up the write.
  settings_->FlushIfDirty(c.unscaledTime);
}

void Engine::Run(int frames, float dt) {
  // A quit request takes effect between frames; the current one is finished.
  for (int i = 0; i < frames && !quitRequested_; ++i) Step(dt);
}

void Engine::RunFor(double seconds, float dt) {
  const double end = clock_.time + seconds;
  int guard = 0;
  while (clock_.time + 1e-9 < end && !quitRequested_) {
    // For 1 second at dt 0.25 the guard limit is 24, so a frozen clock ends the loop after frame
    // 25.
    Step(dt);
    // Time scale 0 would never get there; stop after the same number of frames.
    if (++guard > int(seconds / dt) * 4 + 8 && clock_.timeScale == 0) break;
  }
}

// Repeating the current state does nothing. On a change, components hear first, then systems, then
// the signal's listeners.
void Engine::SetApplicationPaused(bool paused) {
  if (paused == paused_) return;
  paused_ = paused;
  const std::size_t n = components_.size();
  for (std::size_t i = 0; i < n; ++i) {
    Component* comp = components_[i];
    if (comp->awoken_ && !comp->destroyed_) comp->OnApplicationPause(paused);
  }
  for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->OnApplicationPause(paused);
  applicationPause.Invoke(paused);
}

void Engine::NotifyApplicationQuit() {
  if (quitNotified_) return;
  // Set before the callbacks, so a nested call or the later one from the destructor returns at
  // once.
  quitNotified_ = true;
  const std::size_t n = components_.size();
  for (std::size_t i = 0; i < n; ++i) {
    Component* comp = components_[i];
    if (comp->awoken_ && !comp->destroyed_) comp->OnApplicationQuit();
  }
  applicationQuit.Invoke();
}

}  // namespace engine
