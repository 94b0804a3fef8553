/*
 * Runs coroutines step by step, each as a stack of handles with the root first and the innermost
 * nested routine last. Start runs a routine to its first wait, and Tick later gives each
 * unfinished one a turn through Advance. A suspended coroutine leaves its wait in its promise,
 * where Ready reads it to decide whether the leaf may go on. Finish destroys the coroutine frames,
 * but a routine that is executing is only flagged, and Advance ends it once the resume returns.
 */
#include "engine/core/Routine.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

namespace detail {
double RoutineGameTime() { return Engine::instance ? Engine::instance->clock().time : 0.0; }
double RoutineRealTime() { return Engine::instance ? Engine::instance->clock().unscaledTime : 0.0; }
// Without an engine the frame number is 0, so no wait for a frame, a time, a condition or a handle
// gets past the frame check in Ready.
std::int64_t RoutineFrame() { return Engine::instance ? Engine::instance->clock().frameCount : 0; }
}  // namespace detail

RoutineScheduler::~RoutineScheduler() { StopEverything(); }

RoutineHandle RoutineScheduler::Start(Component* owner, std::string name, Routine routine) {
  if (!routine.valid()) return {};
  auto s = std::make_shared<RoutineState>();
  s->id = nextId_++;
  s->name = std::move(name);
  s->owner = owner;
  s->stack.push_back(routine.Release());
  // Listed before its first step, so that the routine's own code can already be found by owner and
  // name.
  states_.push_back(s);
  Advance(*s);
  return RoutineHandle(s);
}

void RoutineScheduler::Finish(RoutineState& s) {
  if (s.running) {
    s.stopRequested = true;  // destroyed once its resume returns
    return;
  }
  s.done = true;
  while (!s.stack.empty()) {
    // Innermost first, as a nested routine may refer to locals of the parent that awaits it.
    Routine::Handle h = s.stack.back();
    s.stack.pop_back();
    h.destroy();
  }
}

void RoutineScheduler::Stop(const RoutineHandle& handle) {
  if (auto s = handle.state().lock(); s && !s->done) Finish(*s);
}

void RoutineScheduler::StopByName(Component* owner, const std::string& name) {
  for (auto& s : states_)
    if (!s->done && s->owner == owner && s->name == name) Finish(*s);
}

void RoutineScheduler::StopAll(Component* owner) {
  for (auto& s : states_)
    if (!s->done && s->owner == owner) Finish(*s);
}

void RoutineScheduler::StopEverything() {
  // Stopping one routine may run destructors that stop others; loop on copies.
  auto all = states_;
  for (auto& s : all)
    if (!s->done) {
      s->running = false;
      Finish(*s);
    }
  states_.clear();
}

bool RoutineScheduler::IsRunning(const Component* owner, const std::string& name) const {
  for (auto& s : states_)
    if (!s->done && !s->stopRequested && s->owner == owner && s->name == name) return true;
  return false;
}

std::size_t RoutineScheduler::runningCount() const {
  std::size_t n = 0;
  for (auto& s : states_) n += !s->done;
  return n;
}

bool RoutineScheduler::Ready(const Routine::promise_type& p) const {
  using W = Routine::Wait;
  if (p.wait == W::None) return true;
  if (p.wait == W::Child) return false;
  // A wait begun in frame 10 can end in frame 11 at the earliest, so even WaitSeconds(0) holds
  // until the next frame.
  if (detail::RoutineFrame() <= p.waitFrame) return false;
  switch (p.wait) {
    case W::Frame: return true;
    case W::GameTime: return detail::RoutineGameTime() >= p.until - 1e-9;
    case W::RealTime: return detail::RoutineRealTime() >= p.until - 1e-9;
    case W::Until: return !p.predicate || p.predicate();
    case W::While: return !p.predicate || !p.predicate();
    case W::Other: {
      auto o = p.other.lock();
      return !o || o->done;
    }
    default: return true;
  }
}

void RoutineScheduler::Advance(RoutineState& s) {
  while (!s.done && !s.stack.empty()) {
    Routine::Handle leaf = s.stack.back();
    auto& p = leaf.promise();
    if (!Ready(p)) return;
    // Cleared before the resume, since the next co_await writes its own wait while resume runs.
    p.wait = Routine::Wait::None;
    p.predicate = nullptr;
    s.running = true;
    leaf.resume();
    s.running = false;
    if (s.stopRequested) {
      s.stopRequested = false;
      Finish(s);
      return;
    }
    if (p.error) {
      std::string what = "unknown exception";
      try {
        std::rethrow_exception(p.error);
      } catch (const std::exception& e) {
        what = e.what();
      } catch (...) {
      }
      std::string category = s.owner ? s.owner->logCategory() : std::string("Routine");
      Log::Error(category, "routine '" + s.name + "' stopped by an exception: " + what);
      // The exception does not reach a parent routine: the whole stack is dropped.
      Finish(s);
      return;
    }
    if (leaf.done()) {
      leaf.destroy();
      s.stack.pop_back();
      if (s.stack.empty()) {
        s.done = true;
        return;
      }
      s.stack.back().promise().wait = Routine::Wait::None;  // the parent goes on now
      continue;
    }
    if (p.child) {
      Routine::Handle child = p.child;
      p.child = {};
      s.stack.push_back(child);
      continue;  // runs the nested routine until its first wait
    }
    return;
  }
}

void RoutineScheduler::Tick() {
  const std::size_t n = states_.size();
  // Routines started during this pass lie beyond n and had their first step in Start. The size
  // check covers a list that StopEverything cleared meanwhile.
  for (std::size_t i = 0; i < n && i < states_.size(); ++i) {
    auto s = states_[i];  // keep it alive while it runs
    if (!s->done) Advance(*s);
  }
  std::erase_if(states_, [](const std::shared_ptr<RoutineState>& s) { return s->done; });
}

}  // namespace engine
