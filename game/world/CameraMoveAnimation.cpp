/*
 * Passes the walking speed and bob flag to the animator and turns the clips' step events into
 * footsteps. SetSpeedForAnimator and PlayStepSound share lastSpeed, so a step uses the latest
 * speed set.
 */
#include "game/world/CameraMoveAnimation.h"

#include <cmath>

#include "engine/motion/Animator.h"
#include "game/world/PlayerBody.h"

namespace velorin {

CameraMoveAnimation::CameraMoveAnimation() {
  AddAnimationEvent("PlayStepSound", [this] { PlayStepSound(); });
}

void CameraMoveAnimation::Awake() {
  ClaimInstance();
  if (!anim()) LogWarning("La animación de la cámara no tiene Animator");
}

void CameraMoveAnimation::OnDestroy() {
  ReleaseInstance();
}

// Repeats the release for a copy destroyed without OnDestroy. It does nothing if the slot is empty
// or a newer copy holds it.
CameraMoveAnimation::~CameraMoveAnimation() {
  ReleaseInstance();
}

engine::Animator* CameraMoveAnimation::anim() const {
  return GetComponent<engine::Animator>();
}

void CameraMoveAnimation::SetSpeedForAnimator(float s) {
  // An input of -0.8 reaches the animator signed but is stored as 0.8.
  lastSpeed = std::fabs(s);
  if (engine::Animator* a = anim()) a->SetFloat("Speed", s);
}

void CameraMoveAnimation::SetAnimationState(bool state) {
  if (engine::Animator* a = anim()) a->SetBool("animation", state);
}

void CameraMoveAnimation::PlayStepSound() {
  if (PlayerBody::current) PlayerBody::current->PlayStepSoundBySurface(lastSpeed);
}

void RegisterCameraAnimationTypes(engine::TypeRegistry& types) {
  types.RegisterComponent<CameraMoveAnimation>("CameraMoveAnimation", engine::NoFields);
}

}  // namespace velorin
