#pragma once
// Resumable routines as C++20 coroutines.
//
//   Routine Blink() {
//     while (true) {
//       light->SetEnabled(!light->enabled());
//       co_await WaitSeconds(0.5f);        // game time: time scale 0 holds it
//     }
//   }
//   StartCoroutine("Blink", Blink());
//
// Waits: NextFrame, WaitSeconds (game time), WaitRealSeconds (unscaled),
// WaitUntil / WaitWhile (checked once a frame), a RoutineHandle (another
// running routine), or a Routine (runs it nested and goes on when it ends).
// Every wait lasts at least until the next frame, except a nested routine
// that ends before its first wait. Write routines as member functions or
// free functions taking their inputs by value: a lambda's captures do not
// live in the coroutine frame.

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Component;
struct RoutineState;

namespace detail {
double RoutineGameTime();
double RoutineRealTime();
std::int64_t RoutineFrame();
}  // namespace detail

class Routine {
 public:
  enum class Wait { None, Frame, GameTime, RealTime, Until, While, Other, Child };

  struct promise_type {
    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }

    Wait wait = Wait::None;
    double until = 0;
    std::int64_t waitFrame = 0;
    std::function<bool()> predicate;
    std::weak_ptr<RoutineState> other;
    std::coroutine_handle<promise_type> child;
    std::exception_ptr error;
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : h_(h) {}
  Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = {}; }
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (h_) h_.destroy();
      h_ = o.h_;
      o.h_ = {};
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() {
    if (h_) h_.destroy();
  }

  bool valid() const { return bool(h_); }
  Handle Release() {
    Handle h = h_;
    h_ = {};
    return h;
  }

  // co_await on a routine runs it nested.
  struct NestedAwaiter {
    Handle child;
    bool await_ready() const noexcept { return !child; }
    void await_suspend(Handle parent) noexcept {
      parent.promise().wait = Wait::Child;
      parent.promise().child = child;
    }
    void await_resume() const noexcept {}
  };
  NestedAwaiter operator co_await() && { return NestedAwaiter{Release()}; }

 private:
  Handle h_;
};

struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept {
    h.promise().wait = Routine::Wait::Frame;
    h.promise().waitFrame = detail::RoutineFrame();
  }
  void await_resume() const noexcept {}
};

struct WaitSeconds {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept {
    h.promise().wait = Routine::Wait::GameTime;
    h.promise().until = detail::RoutineGameTime() + seconds;
    h.promise().waitFrame = detail::RoutineFrame();
  }
  void await_resume() const noexcept {}
};

struct WaitRealSeconds {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept {
    h.promise().wait = Routine::Wait::RealTime;
    h.promise().until = detail::RoutineRealTime() + seconds;
    h.promise().waitFrame = detail::RoutineFrame();
  }
  void await_resume() const noexcept {}
};

struct WaitUntil {
  std::function<bool()> condition;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) {
    h.promise().wait = Routine::Wait::Until;
    h.promise().predicate = condition;
    h.promise().waitFrame = detail::RoutineFrame();
  }
  void await_resume() const noexcept {}
};

struct WaitWhile {
  std::function<bool()> condition;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) {
    h.promise().wait = Routine::Wait::While;
    h.promise().predicate = condition;
    h.promise().waitFrame = detail::RoutineFrame();
  }
  void await_resume() const noexcept {}
};

// The state of one started routine, shared by the scheduler and handles.
struct RoutineState {
  std::uint64_t id = 0;
  std::string name;
  Component* owner = nullptr;
  std::vector<Routine::Handle> stack;  // root first, the running leaf last
  bool done = false;
  bool running = false;
  bool stopRequested = false;
};

// Refers to a started routine; reads as not running once it ended or stopped.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  explicit RoutineHandle(std::weak_ptr<RoutineState> s) : state_(std::move(s)) {}
  bool running() const {
    auto s = state_.lock();
    return s && !s->done;
  }
  explicit operator bool() const { return running(); }
  std::string name() const {
    auto s = state_.lock();
    return s ? s->name : std::string();
  }
  Component* owner() const {
    auto s = state_.lock();
    return s && !s->done ? s->owner : nullptr;
  }
  const std::weak_ptr<RoutineState>& state() const { return state_; }

  // co_await on a handle waits until that routine ends.
  bool await_ready() const noexcept { return !running(); }
  void await_suspend(Routine::Handle h) const noexcept {
    h.promise().wait = Routine::Wait::Other;
    h.promise().other = state_;
    h.promise().waitFrame = detail::RoutineFrame();
  }
  void await_resume() const noexcept {}

 private:
  std::weak_ptr<RoutineState> state_;
};

// Steps every running routine once a frame. Owned by the engine.
class RoutineScheduler {
 public:
  RoutineScheduler() = default;
  ~RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  // Runs the routine until its first wait. owner may be null for routines
  // the engine runs itself.
  RoutineHandle Start(Component* owner, std::string name, Routine routine);
  void Stop(const RoutineHandle& handle);
  void StopByName(Component* owner, const std::string& name);
  void StopAll(Component* owner);
  bool IsRunning(const Component* owner, const std::string& name) const;
  void StopEverything();

  // Resumes every routine whose wait is over.
  void Tick();
  std::size_t runningCount() const;

 private:
  void Advance(RoutineState& s);
  void Finish(RoutineState& s);
  bool Ready(const Routine::promise_type& p) const;

  std::vector<std::shared_ptr<RoutineState>> states_;
  std::uint64_t nextId_ = 1;
};

}  // namespace engine
