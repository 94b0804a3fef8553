/*
 * Implements a component's enabled state and forwards its routines and delayed calls to the
 * engine's shared schedulers, with the component itself as owner key. The engine is reached
 * through the game object, so most of these methods first check that one is attached. Starting or
 * scheduling is also refused once the component is destroyed, while stopping and cancelling are
 * not.
 */
#include "engine/core/Component.h"

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"

namespace engine {

namespace {
unsigned objectStateEpoch = 0;
}  // namespace

unsigned ObjectStateEpoch() {
  return objectStateEpoch;
}
void detail::TouchObjectState() {
  ++objectStateEpoch;
}

Component::~Component() = default;

Transform* Component::transform() const {
  return gameObject_ ? gameObject_->transform() : nullptr;
}
// Needs an attached object; callers here test gameObject_ first.
Engine& Component::engine() const {
  return gameObject_->engine();
}
const std::string& Component::tag() const {
  return gameObject_->tag();
}
bool Component::CompareTag(const std::string& t) const {
  return gameObject_->CompareTag(t);
}

std::string Component::logCategory() const {
  return gameObject_ ? gameObject_->name() : std::string(typeName());
}

bool Component::isActiveAndEnabled() const {
  return enabled_ && !destroyed_ && gameObject_ && gameObject_->activeInHierarchy();
}

// enabledCalled_ keeps OnEnable and OnDisable strictly paired. On an inactive object only the flag
// and the epoch change, and neither callback runs here.
void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  detail::TouchObjectState();
  if (!gameObject_ || destroyed_ || !gameObject_->activeInHierarchy()) return;
  if (enabled && !enabledCalled_) {
    // Set before the callback, so that an OnEnable which disables its own component finds the flag
    // true and gets its OnDisable.
    enabledCalled_ = true;
    OnEnable();
  } else if (!enabled && enabledCalled_) {
    enabledCalled_ = false;
    OnDisable();
  }
}

RoutineHandle Component::StartCoroutine(Routine routine) {
  return StartCoroutine(std::string(), std::move(routine));
}

RoutineHandle Component::StartCoroutine(const std::string& name, Routine routine) {
  if (!gameObject_ || destroyed_) return {};
  if (!gameObject_->activeInHierarchy()) {
    LogWarning("routine '" + name + "' not started: the object '" + gameObject_->name() + "' is inactive");
    return {};
  }
  return engine().routines().Start(this, name, std::move(routine));
}

void Component::StopCoroutine(const std::string& name) {
  if (gameObject_) engine().routines().StopByName(this, name);
}

void Component::StopCoroutine(const RoutineHandle& routine) {
  // A handle to another component's routine is ignored.
  if (gameObject_ && routine.owner() == this) engine().routines().Stop(routine);
}

void Component::StopAllCoroutines() {
  if (gameObject_) engine().routines().StopAll(this);
}

bool Component::IsCoroutineRunning(const std::string& name) const {
  return gameObject_ && engine().routines().IsRunning(this, name);
}

void Component::Invoke(const std::string& name, float delay, std::function<void()> fn) {
  if (!gameObject_ || destroyed_) return;
  // The deadline is absolute game time: at time 10, a delay of 2 gives 12 and a delay of -2 gives
  // 10. The period of 0 marks a call that fires once.
  engine().delayedCalls().Schedule(this, name, engine().clock().time + std::max(0.0f, delay), 0, std::move(fn));
}

void Component::InvokeRepeating(const std::string& name, float delay, float period, std::function<void()> fn) {
  if (!gameObject_ || destroyed_) return;
  // DelayedCalls takes a period of 0 or less as "once", so such a value is refused here instead of
  // quietly losing the repeat.
  if (period <= 0) {
    LogError("InvokeRepeating '" + name + "' needs a period above 0");
    return;
  }
  engine().delayedCalls().Schedule(this, name, engine().clock().time + std::max(0.0f, delay), period, std::move(fn));
}

void Component::CancelInvoke(const std::string& name) {
  if (gameObject_) engine().delayedCalls().Cancel(this, name);
}

void Component::CancelInvoke() {
  if (gameObject_) engine().delayedCalls().CancelAll(this);
}

bool Component::IsInvoking(const std::string& name) const {
  return gameObject_ && engine().delayedCalls().IsPending(this, name);
}

bool Component::IsInvoking() const {
  return gameObject_ && engine().delayedCalls().IsPending(this);
}

}  // namespace engine
