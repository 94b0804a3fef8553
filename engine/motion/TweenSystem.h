#pragma once
// Steps every tween once a frame, after the Update callbacks. Added to the
// engine on first use; one per engine, so no tween outlives its engine.

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/Handle.h"
#include "engine/motion/Tween.h"

namespace engine {

class Engine;

namespace detail {

struct TweenData {
  enum class State { Playing, Completed, Killed };

  // Settings.
  float duration = 0;
  float delay = 0;
  Ease ease = Ease::OutQuad;
  std::optional<AnimationCurve> curve;
  bool unscaledTime = false;
  int loops = 1;
  LoopType loopType = LoopType::Restart;
  bool relative = false;
  std::function<void()> onComplete;

  // The target; a tween whose target is gone ends silently.
  const Tracked* target = nullptr;
  std::weak_ptr<LifeToken> targetToken;

  // Called when the delay is over: reads the start value and returns the
  // function that writes the value at a progress (0 start, 1 end).
  std::function<std::function<void(float)>(const TweenData&)> begin;
  std::function<void(float)> apply;

  // Progress.
  State state = State::Playing;
  float waited = 0;
  double elapsed = 0;
  bool started = false;

  bool targetAlive() const;
  float Progress(float t) const;  // eased progress at normalised time t of one pass
};

}  // namespace detail

class TweenSystem final : public EngineSystem {
 public:
  explicit TweenSystem(Engine& engine) : engine_(engine) {}
  // The engine's tween system, added if it has none.
  static TweenSystem& Of(Engine& engine);

  const char* systemName() const override { return "Tweens"; }
  void Update() override;

  Tween Add(std::shared_ptr<detail::TweenData> tween);
  int Kill(const Tracked* target, bool complete);
  int KillAll(bool complete);
  bool IsTweening(const Tracked* target) const;
  int activeCount() const;

  // Ends one tween (Tween::Kill).
  static void End(detail::TweenData& tween, bool complete);

 private:
  static void Advance(detail::TweenData& tween, float dt);
  static void Finish(detail::TweenData& tween);

  Engine& engine_;
  std::vector<std::shared_ptr<detail::TweenData>> tweens_;
};

}  // namespace engine
