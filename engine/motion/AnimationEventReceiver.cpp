/*
 * Delivers animation events to a game object's components by function name. SendAnimationEvent
 * gathers the receivers, then each looks the name up in its own map, where both kinds of operation
 * are stored under one signature.
 */
#include "engine/motion/AnimationEventReceiver.h"

#include <exception>

#include "engine/core/GameObject.h"
#include "engine/motion/AnimationClip.h"

namespace engine {

void AnimationEventReceiver::AddAnimationEvent(const std::string& name, std::function<void()> operation) {
  // An empty operation is ignored and leaves a registered one in place; otherwise the newest under
  // a name wins.
  if (!operation) return;
  operations_[name] = [op = std::move(operation)](const AnimationEvent&) { op(); };
}

void AnimationEventReceiver::AddAnimationEventWithArgs(const std::string& name,
                                                       std::function<void(const AnimationEvent&)> operation) {
  if (operation) operations_[name] = std::move(operation);
}

bool AnimationEventReceiver::ReceiveAnimationEvent(const AnimationEvent& event) {
  auto it = operations_.find(event.function);
  if (it == operations_.end()) return false;
  auto op = it->second;  // a copy: the operation may unregister itself
  op(event);
  return true;
}

int SendAnimationEvent(GameObject& target, const AnimationEvent& event) {
  int handled = 0;
  // Receivers collected first: an operation may add or remove components.
  std::vector<Handle<Component>> receivers;
  for (const auto& c : target.components())
    if (dynamic_cast<AnimationEventReceiver*>(c.get()) && !c->destroying()) receivers.emplace_back(c.get());
  for (auto& h : receivers) {
    Component* c = h.get();
    if (!c || c->destroying()) continue;
    try {
      if (dynamic_cast<AnimationEventReceiver*>(c)->ReceiveAnimationEvent(event)) ++handled;
    } catch (const std::exception& e) {
      c->LogError(Str("animation event '", event.function, "' failed: ", e.what()));
      // A throwing operation still counts as handled, since a receiver took the event, and the
      // loop goes on to the next one.
      ++handled;
    }
  }
  return handled;
}

}  // namespace engine
