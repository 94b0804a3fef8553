#pragma once
// Keeps at most one routine running for one purpose: starting a new one
// stops the one held before.

#include "engine/core/Component.h"

namespace velorin {

class UniqueCoroutine {
 public:
  UniqueCoroutine() = default;
  // Starts the routine on the owner; without an owner nothing starts.
  UniqueCoroutine(engine::Routine routine, engine::Component* owner);

  // Stops the held routine, if any and if its owner still exists.
  void StopCoroutine();
  // Starts the new routine on the owner, stops the held one, holds the new one.
  void Replace(engine::Routine routine, engine::Component* owner);
  // Stops the held one and holds the given, already running routine.
  void Replace(const engine::RoutineHandle& running);

  const engine::RoutineHandle& routine() const { return routine_; }
  engine::Component* owner() const { return owner_.get(); }
  bool running() const { return routine_.running(); }

 private:
  engine::RoutineHandle routine_;
  engine::Handle<engine::Component> owner_;
};

namespace CoroutineExtensionMethods {
UniqueCoroutine StartUniqueCoroutine(engine::Component* component, engine::Routine routine);
}

}  // namespace velorin
