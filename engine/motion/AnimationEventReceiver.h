#pragma once
// Components that take animation and timeline events mix this in and
// register their operations by name, usually in their constructor or Awake:
//
//   class HeadBob : public Component, public AnimationEventReceiver {
//     HeadBob() { AddAnimationEvent("OnStep", [this] { Step(); }); }
//   };
//
// An event reaches every receiver on the animated object that registered
// its function name.

#include <functional>
#include <string>
#include <unordered_map>

namespace engine {

struct AnimationEvent;
class GameObject;

class AnimationEventReceiver {
 public:
  virtual ~AnimationEventReceiver() = default;

  // Calls the operation registered under the event's function name; false
  // when there is none.
  bool ReceiveAnimationEvent(const AnimationEvent& event);
  bool HasAnimationEvent(const std::string& name) const { return operations_.count(name) > 0; }

 protected:
  void AddAnimationEvent(const std::string& name, std::function<void()> operation);
  void AddAnimationEventWithArgs(const std::string& name, std::function<void(const AnimationEvent&)> operation);
  void RemoveAnimationEvent(const std::string& name) { operations_.erase(name); }

 private:
  std::unordered_map<std::string, std::function<void(const AnimationEvent&)>> operations_;
};

// Sends the event to the receivers on the object (components being
// destroyed are skipped). Returns how many took it.
int SendAnimationEvent(GameObject& target, const AnimationEvent& event);

}  // namespace engine
