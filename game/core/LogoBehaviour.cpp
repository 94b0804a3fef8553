/*
 * Runs the logo video as a chain of player events: Start subscribes and prepares, the prepared
 * event starts playback, and the end or an error leads to LoadConfigurationScene. That method acts
 * once and hands the scene change to the transition manager.
 */
#include "game/core/LogoBehaviour.h"

#include "engine/ui/VideoPlayer.h"
#include "game/GameScenes.h"
#include "game/core/GameManager.h"
#include "game/core/TransitionManager.h"

namespace velorin {

void LogoBehaviour::Reflect(engine::TypeBuilder<LogoBehaviour>& t) {
  t.Field("vp", &LogoBehaviour::vp);
}

void LogoBehaviour::Start() {
  if (!vp) {
    LogWarning("[VideoPlayer] Play Movie Error: no hay VideoPlayer");
    LoadConfigurationScene();
    return;
  }
  // The listeners hold a handle rather than a bare this, so an event that arrives after the
  // component is gone does nothing.
  engine::Handle<LogoBehaviour> self(this);
  ended_ = vp->loopPointReached.AddListener([self](engine::ui::VideoPlayer* p) {
    if (self) self->EndReached(p);
  });
  failed_ = vp->errorReceived.AddListener([self](engine::ui::VideoPlayer* p, const std::string& message) {
    if (self) self->OnErrorReceived(p, message);
  });
  prepared_ = vp->prepareCompleted.AddListener([self](engine::ui::VideoPlayer* p) {
    if (self) self->LogoIsPrepared(p);
  });
  // Comes after the subscriptions so that no completion or error from preparing is missed.
  vp->Prepare();
}

void LogoBehaviour::OnDestroy() {
  Unsubscribe();
}

void LogoBehaviour::Unsubscribe() {
  if (!vp) return;
  vp->loopPointReached.RemoveListener(ended_);
  vp->errorReceived.RemoveListener(failed_);
  vp->prepareCompleted.RemoveListener(prepared_);
  // Clears the ids so that a later call does not pass old ones to the player.
  ended_ = failed_ = prepared_ = 0;
}

void LogoBehaviour::LogoIsPrepared(engine::ui::VideoPlayer* player) {
  LogInfo("Play the video");
  if (player) player->Play();
}

void LogoBehaviour::EndReached(engine::ui::VideoPlayer* /*player*/) {
  LogInfo("End Reached");
  LoadConfigurationScene();
}

void LogoBehaviour::OnErrorReceived(engine::ui::VideoPlayer* /*player*/, const std::string& message) {
  LogWarning("[VideoPlayer] Play Movie Error: " + message);
  LoadConfigurationScene();
}

void LogoBehaviour::LoadConfigurationScene() {
  // An error after the end (or the other way round) must not start a second transition.
  if (left_) return;
  left_ = true;
  gameObject()->SetActive(false);
  if (!TransitionManager::instance) {
    LogError("No hay TransitionManager para salir de la escena de inicio");
    return;
  }
  // An existing game manager means the configuration scene, which makes the managers, can be
  // skipped.
  const int next = GameManager::instance ? kMenuScene : kConfigurationScene;
  TransitionManager::instance->FadeOut(next, kLeaveFade);
}

}  // namespace velorin
