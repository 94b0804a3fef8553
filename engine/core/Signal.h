#pragma once
// A list of listeners called in the order they were added. Listeners may be
// added or removed while the signal is being invoked (also a listener
// removing itself); a listener removed during an invocation is not called
// afterwards, one added during it is called from the next invocation on.

#include <functional>
#include <memory>
#include <vector>

namespace engine {

template <typename... Args>
class Signal {
 public:
  using Listener = std::function<void(Args...)>;

  int AddListener(Listener fn) {
    int id = nextId_++;
    slots_.push_back(std::make_shared<Slot>(Slot{id, std::move(fn), true}));
    return id;
  }
  void RemoveListener(int id) {
    for (auto it = slots_.begin(); it != slots_.end(); ++it) {
      if ((*it)->id == id) {
        (*it)->alive = false;
        slots_.erase(it);
        return;
      }
    }
  }
  void RemoveAllListeners() {
    for (auto& s : slots_) s->alive = false;
    slots_.clear();
  }
  int listenerCount() const { return int(slots_.size()); }

  void Invoke(Args... args) const {
    auto snapshot = slots_;  // keeps every slot alive while its listener runs
    for (auto& s : snapshot)
      if (s->alive && s->fn) s->fn(args...);
  }

 private:
  struct Slot {
    int id;
    Listener fn;
    bool alive;
  };
  std::vector<std::shared_ptr<Slot>> slots_;
  int nextId_ = 1;
};

}  // namespace engine
