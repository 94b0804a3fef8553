/*
 * Pairs a routine handle with the component running it, because stopping goes through that
 * component.
 */
#include "game/util/UniqueCoroutine.h"

#include "engine/core/Engine.h"

namespace velorin {

UniqueCoroutine::UniqueCoroutine(engine::Routine routine, engine::Component* owner) {
  if (!owner) return;
  owner_ = owner;
  routine_ = owner->StartCoroutine(std::move(routine));
}

void UniqueCoroutine::StopCoroutine() {
  engine::Component* owner = owner_.get();
  if (owner && routine_.running()) owner->StopCoroutine(routine_);
  // The handle is cleared even when the owner is gone or the routine has ended.
  routine_ = {};
}

void UniqueCoroutine::Replace(engine::Routine routine, engine::Component* owner) {
  engine::RoutineHandle started;
  if (owner) started = owner->StartCoroutine(std::move(routine));
  // StopCoroutine reads the old routine_ and owner_, so both are overwritten only afterwards. A
  // null owner starts nothing, yet the held routine still stops.
  StopCoroutine();
  routine_ = started;
  owner_ = owner;
}

void UniqueCoroutine::Replace(const engine::RoutineHandle& running) {
  StopCoroutine();
  routine_ = running;
  owner_ = running.owner();
}

UniqueCoroutine CoroutineExtensionMethods::StartUniqueCoroutine(engine::Component* component,
                                                                engine::Routine routine) {
  return UniqueCoroutine(std::move(routine), component);
}

}  // namespace velorin
