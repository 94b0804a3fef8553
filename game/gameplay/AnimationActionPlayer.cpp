/*
 * Runs a passage as one routine made of awaited steps, so control comes back only after the last
 * of them. Play freezes the body, tweens the camera to the start, lets MakeAnimationTransition
 * play the clip, then places the body and frees it. The routines work on copied handles and test
 * them before use, because an object can disappear while a routine waits. A missing camera or
 * animation does not end the passage.
 */
#include "game/gameplay/AnimationActionPlayer.h"

#include "engine/motion/LegacyAnimation.h"
#include "engine/motion/Tween.h"
#include "engine/physics/CharacterController.h"
#include "game/player/PlayerController.h"
#include "game/player/SimpleSmoothMouseLook.h"
#include "game/ui/GameUIManager.h"
#include "game/world/UseAnimationAction.h"

namespace velorin {
namespace {

void SetFree(const AnimationActionRig& rig, bool free) {
  if (rig.player) rig.player->canMove = free;
  if (rig.look) rig.look->canLook = free;
}

// The capsule stays off from the first step until the body has been set down at the end point.
void SetCapsuleEnabled(const AnimationActionRig& rig, bool enabled) {
  if (rig.player && rig.player->controller) rig.player->controller->SetEnabled(enabled);
}

}  // namespace

void AnimationActionPlayer::Trace(const std::string& line) const {
  if (logEnabled) LogInfo(line);
}

// The pose is read once, so a target that moves during the tween is not followed. An empty target
// ends the routine at once, without waiting.
engine::Routine AnimationActionPlayer::TweenToTransform(engine::Handle<engine::Transform> tweenTransform,
                                                        engine::Handle<engine::Transform> target, float duration) {
  if (!target) co_return;
  engine::Vec3 pos = target->position();
  engine::Vec3 euler = target->eulerAngles();
  co_await TweenToTransform(tweenTransform, pos, euler, duration);
}

// Both tweens run side by side and are not awaited; the wait below matches their length. With no
// transform the time still passes.
engine::Routine AnimationActionPlayer::TweenToTransform(engine::Handle<engine::Transform> tweenTransform,
                                                        engine::Vec3 pos, engine::Vec3 euler, float duration) {
  if (tweenTransform) {
    engine::tween::Move(tweenTransform.get(), pos, duration);
    engine::tween::Rotate(tweenTransform.get(), euler, duration);
  }
  co_await engine::WaitSeconds{duration};
}

// The arguments are copies because the routine outlives the call that starts it, and references
// would dangle after the first wait.
engine::Routine AnimationActionPlayer::Play(engine::Handle<UseAnimationAction> action, AnimationActionData data,
                                            AnimationActionRig rig) {
  if (action) action->OnStartAnimation();
  SetFree(rig, false);
  SetCapsuleEnabled(rig, false);
  if (GameUIManager::instance) GameUIManager::instance->OnStartInGameCutScene(false);
  Trace("Tween player camara to start point = " + (data.startPoint ? data.startPoint->gameObject()->name() : ""));
  co_await TweenToTransform(rig.camera, data.startPoint, 0.25f);
  co_await MakeAnimationTransition(data, rig.camera);
  // The end point marks the eyes, so the body goes lower: a point at height 3.0 with an eye
  // distance of 1.6 puts it at 1.4.
  if (rig.player && data.endPoint)
    rig.player->transform()->SetPosition(data.endPoint->position() -
                                         engine::math::Up() * rig.player->distanceBetweenEyesAndFeet);
  co_await engine::NextFrame{};
  if (rig.look && data.endPoint) rig.look->OnEndAnimationAction(data.endPoint.get());
  SetFree(rig, true);
  SetCapsuleEnabled(rig, true);
  if (GameUIManager::instance) GameUIManager::instance->OnExitCinematic(true);
  if (action) action->OnEndAnimation();
}

engine::Routine AnimationActionPlayer::MakeAnimationTransition(AnimationActionData data,
                                                               engine::Handle<engine::Transform> camera) {
  const std::string& clipName = data.actionAnimation.name;
  Trace("Play animation transition of camera :" + clipName);
  engine::Handle<engine::Transform> parent = data.parent ? data.parent : data.startPoint;
  // The clip's own length is the fallback, so the passage keeps its timing even when nothing can
  // play it.
  float length = data.actionAnimation.Length();
  if (camera) {
    if (parent) camera->SetParent(parent.get());
    if (auto* animation = camera->GetComponent<engine::LegacyAnimation>()) {
      // Clips are told apart by name, so a repeated passage reuses the one added the first time.
      if (!animation->GetClip(clipName)) animation->AddClip(data.actionAnimation);
      animation->Play(clipName);
      length = animation->ClipLength(clipName);
    } else {
      LogWarning("La cámara del jugador no tiene animación para " + clipName);
    }
  }
  co_await engine::WaitSeconds{length};
  if (camera) {
    // Looked up afresh, since a pointer taken before the wait might no longer be valid.
    if (auto* animation = camera->GetComponent<engine::LegacyAnimation>()) animation->Stop();
    camera->SetParent(nullptr);
  }
}

}  // namespace velorin
