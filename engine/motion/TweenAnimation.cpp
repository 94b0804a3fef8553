/*
 * Builds and runs one tween at a time from the authored settings. Play records the object's values
 * the first time, makes the tween for the chosen type, then applies delay, loops and easing to it.
 * Restart and Rewind kill that tween and write the recorded values back. The record is taken once
 * and kept, so a later Play from another place does not change where they return to.
 */
#include "engine/motion/TweenAnimation.h"

#include "engine/core/Transform.h"
#include "engine/motion/Fadeable.h"

namespace engine {

void TweenAnimation::Start() {
  if (autoPlay) Play();
}

void TweenAnimation::OnDestroy() {
  // Killed without completing, so destruction neither jumps to the end values nor raises
  // completed.
  tween_.Kill(false);
}

void TweenAnimation::CaptureStart() {
  if (captured_) return;
  captured_ = true;
  Transform* t = transform();
  // Move and Rotate are recorded in world space, the others in local space. ResetToStart writes
  // each type back in the same space, so the two must change together.
  const bool world = type == TweenAnimationType::Move || type == TweenAnimationType::Rotate;
  startPosition_ = world ? t->position() : t->localPosition();
  startRotation_ = world ? t->rotation() : t->localRotation();
  startScale_ = t->localScale();
  if (auto* f = GetComponent<Fadeable>()) startAlpha_ = f->alpha();
}

void TweenAnimation::ResetToStart() {
  if (!captured_) return;
  Transform* t = transform();
  switch (type) {
    case TweenAnimationType::Move: t->SetPosition(startPosition_); break;
    case TweenAnimationType::Rotate: t->SetRotation(startRotation_); break;
    case TweenAnimationType::LocalMove:
    case TweenAnimationType::ShakePosition: t->SetLocalPosition(startPosition_); break;
    case TweenAnimationType::LocalRotate:
    case TweenAnimationType::ShakeRotation: t->SetLocalRotation(startRotation_); break;
    case TweenAnimationType::Scale: t->SetLocalScale(startScale_); break;
    case TweenAnimationType::Fade:
      if (auto* f = GetComponent<Fadeable>()) f->SetAlpha(startAlpha_);
      break;
  }
}

Tween TweenAnimation::Make() {
  Transform* t = transform();
  switch (type) {
    case TweenAnimationType::Move: return tween::Move(t, endValue, duration);
    case TweenAnimationType::LocalMove: return tween::LocalMove(t, endValue, duration);
    case TweenAnimationType::Rotate: return tween::Rotate(t, endValue, duration, rotateMode);
    case TweenAnimationType::LocalRotate: return tween::LocalRotate(t, endValue, duration, rotateMode);
    case TweenAnimationType::Scale: return tween::Scale(t, endValue, duration);
    case TweenAnimationType::ShakePosition: return tween::ShakePosition(t, duration, endValue, vibrato, randomness);
    case TweenAnimationType::ShakeRotation: return tween::ShakeRotation(t, duration, endValue, vibrato, randomness);
    case TweenAnimationType::Fade: {
      auto* f = GetComponent<Fadeable>();
      if (!f) {
        LogWarning("fade animation on an object with nothing to fade");
        return {};
      }
      return tween::Fade(f, endAlpha, duration);
    }
  }
  return {};
}

void TweenAnimation::Play() {
  if (tween_.active()) return;
  CaptureStart();
  tween_ = Make();
  // Make returns an empty tween for a Fade without a Fadeable; it gets no settings and no
  // callback.
  if (!tween_.valid()) return;
  const bool shake = type == TweenAnimationType::ShakePosition || type == TweenAnimationType::ShakeRotation;
  tween_.SetDelay(delay).SetUnscaledTime(unscaledTime).SetLoops(loops, loopType);
  // A shake's endValue is a strength, not a place to reach, so relative and the authored ease are
  // left off. A curve still applies to it.
  if (!shake) tween_.SetRelative(relative);
  if (useCurve)
    tween_.SetEase(curve);
  else if (!shake)
    tween_.SetEase(ease);
  // The tween keeps this callback, so it captures a handle that can be checked instead of a bare
  // this.
  Handle<TweenAnimation> self(this);
  tween_.OnComplete([self] {
    if (TweenAnimation* a = self.get()) a->completed.Invoke();
  });
}

void TweenAnimation::Restart() {
  // The kill comes first because Play returns at once while a tween is active.
  tween_.Kill(false);
  ResetToStart();
  Play();
}

void TweenAnimation::Rewind() {
  tween_.Kill(false);
  ResetToStart();
}

void TweenAnimation::Kill(bool complete) {
  tween_.Kill(complete);
}

}  // namespace engine
