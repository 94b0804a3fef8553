/*
 * Holds named calls with absolute deadlines and fires the due ones on Tick. Cancelling only marks
 * an entry, and Tick removes marked entries at its end, so positions in calls_ stay valid while
 * callbacks schedule or cancel.
 */
#include "engine/core/DelayedCalls.h"

#include <algorithm>

namespace engine {

void DelayedCalls::Schedule(Component* owner, std::string name, double deadline, float period,
                            std::function<void()> fn) {
  calls_.push_back(Call{nextId_++, owner, std::move(name), deadline, period, std::move(fn), false});
}

void DelayedCalls::Cancel(const Component* owner, const std::string& name) {
  for (auto& c : calls_)
    if (c.owner == owner && c.name == name) c.cancelled = true;
}

void DelayedCalls::CancelAll(const Component* owner) {
  for (auto& c : calls_)
    if (c.owner == owner) c.cancelled = true;
}

bool DelayedCalls::IsPending(const Component* owner, const std::string& name) const {
  return std::any_of(calls_.begin(), calls_.end(),
                     [&](const Call& c) { return !c.cancelled && c.owner == owner && c.name == name; });
}

bool DelayedCalls::IsPending(const Component* owner) const {
  return std::any_of(calls_.begin(), calls_.end(), [&](const Call& c) { return !c.cancelled && c.owner == owner; });
}

std::size_t DelayedCalls::pendingCount() const {
  return std::size_t(std::count_if(calls_.begin(), calls_.end(), [](const Call& c) { return !c.cancelled; }));
}

void DelayedCalls::Tick(double now) {
  // A callback that calls Tick again must not erase entries under the outer loop.
  if (ticking_) return;
  ticking_ = true;
  // Collect the due calls first: firing may schedule or cancel others.
  struct Due {
    double deadline;
    std::uint64_t id;
    std::size_t index;  // calls_ only grows while firing, so indices hold
  };
  std::vector<Due> due;
  for (std::size_t i = 0; i < calls_.size(); ++i) {
    const Call& c = calls_[i];
    if (!c.cancelled && c.deadline <= now + 1e-9) due.push_back({c.deadline, c.id, i});
  }
  // Equal deadlines fire in the order they were scheduled, since ids only grow.
  std::sort(due.begin(), due.end(),
            [](const Due& a, const Due& b) { return a.deadline != b.deadline ? a.deadline < b.deadline : a.id < b.id; });
  for (const Due& d : due) {
    Call* it = &calls_[d.index];
    // An earlier callback in this same pass may have cancelled it.
    if (it->cancelled) continue;
    // Copied because the callback may grow calls_ and move the stored function while it runs.
    std::function<void()> fn = it->fn;
    if (it->period > 0) {
      // Counts from the old deadline, not from now. With deadline 1.0, period 0.5 and now 1.7, it
      // fires once and moves to 1.5, which is due again on the next Tick.
      it->deadline += it->period;
    } else {
      // Marked before the callback runs, so IsPending is already false inside it unless the same
      // name is scheduled again.
      it->cancelled = true;
    }
    if (fn) fn();  // may push_back: `it` is not used after this
  }
  std::erase_if(calls_, [](const Call& c) { return c.cancelled; });
  ticking_ = false;
}

}  // namespace engine
