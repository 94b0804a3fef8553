#pragma once
// An authored tween on its own object (the rate button's pulse, the alert
// icon's blink): what to animate, to where, how long and how. It plays at
// Start when autoPlay is set; Restart puts the object back where the
// animation first began and plays it again.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Signal.h"
#include "engine/motion/Tween.h"

namespace engine {

enum class TweenAnimationType { Move, LocalMove, Rotate, LocalRotate, Scale, Fade, ShakePosition, ShakeRotation };

class TweenAnimation : public Component {
 public:
  const char* typeName() const override { return "TweenAnimation"; }

  // Authored.
  TweenAnimationType type = TweenAnimationType::LocalMove;
  // Position, Euler angles or scale to reach; the strength of a shake.
  Vec3 endValue{0};
  float endAlpha = 0;  // Fade
  float duration = 1;
  float delay = 0;
  Ease ease = Ease::OutQuad;
  bool useCurve = false;
  AnimationCurve curve;
  int loops = 1;  // < 0: forever
  LoopType loopType = LoopType::Restart;
  bool relative = false;
  bool unscaledTime = false;
  bool autoPlay = true;
  int vibrato = 10;       // shakes
  float randomness = 90;  // shakes
  RotateMode rotateMode = RotateMode::Fast;

  // Starts from where the object is now (nothing when already playing).
  void Play();
  // Back to the first start values, then plays again.
  void Restart();
  // Back to the first start values, stopped.
  void Rewind();
  // Ends it; complete: jump to the end values and signal completion.
  void Kill(bool complete = false);
  bool isPlaying() const { return tween_.active(); }
  const Tween& tween() const { return tween_; }

  Signal<> completed;

  void Start() override;
  void OnDestroy() override;

 private:
  void CaptureStart();
  void ResetToStart();
  Tween Make();

  Tween tween_;
  bool captured_ = false;
  Vec3 startPosition_{0};
  Quat startRotation_{1, 0, 0, 0};
  Vec3 startScale_{1};
  float startAlpha_ = 1;
};

}  // namespace engine
