#pragma once
// A linear volume fade on real (unscaled) time, shared by sounds and
// playlists. Its callback fires exactly once, in the step that reaches the
// target; a fade replaced by another never fires.

#include <functional>

namespace engine {

struct VolumeFade {
  bool active = false;
  float from = 0, to = 0;
  float duration = 0, elapsed = 0;
  std::function<void()> onComplete;

  void Start(float current, float target, float seconds, std::function<void()> done) {
    active = true;
    from = current;
    to = target;
    duration = seconds;
    elapsed = 0;
    onComplete = std::move(done);
  }
  void Cancel() {
    active = false;
    onComplete = nullptr;
  }
  // Advances by dt and writes the new volume. Returns the callback to run
  // (empty unless this step finished the fade); the caller runs it after
  // its own state is consistent, since the callback may start another fade.
  std::function<void()> Step(float dt, float& volume) {
    if (!active) return {};
    elapsed += dt;
    // A small tolerance so that n frames of 1/n s finish in frame n, not n+1.
    if (elapsed + 1e-4f >= duration) {
      volume = to;
      active = false;
      auto done = std::move(onComplete);
      onComplete = nullptr;
      return done;
    }
    volume = from + (to - from) * (elapsed / duration);
    return {};
  }
};

}  // namespace engine
