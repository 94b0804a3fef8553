#pragma once
// Delayed calls of an operation by name (Component::Invoke). Deadlines are
// absolute game times, so a long frame neither skips a call nor fires it
// twice; a repeating call keeps its phase and fires at most once a frame.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {

class Component;

class DelayedCalls {
 public:
  void Schedule(Component* owner, std::string name, double deadline, float period, std::function<void()> fn);
  void Cancel(const Component* owner, const std::string& name);
  void CancelAll(const Component* owner);
  bool IsPending(const Component* owner, const std::string& name) const;
  bool IsPending(const Component* owner) const;
  void Clear() { calls_.clear(); }
  std::size_t pendingCount() const;

  // Fires every call whose deadline is at or before now, earliest first.
  // Calls scheduled while firing wait for a later frame.
  void Tick(double now);

 private:
  struct Call {
    std::uint64_t id;
    Component* owner;
    std::string name;
    double deadline;
    float period;  // <= 0: once
    std::function<void()> fn;
    bool cancelled;
  };
  std::vector<Call> calls_;
  std::uint64_t nextId_ = 1;
  bool ticking_ = false;
};

}  // namespace engine
