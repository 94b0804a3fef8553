#include "game/core/TransitionManager.h"

#include "engine/core/Engine.h"

namespace velorin {

void TransitionManager::Reflect(engine::TypeBuilder<TransitionManager>& t) {
  t.Field("logEnabled", &TransitionManager::logEnabled, false);
}

void TransitionManager::Awake() {
  instance = this;
  engine::GameObject::DontDestroyOnLoad(gameObject());
}

void TransitionManager::OnEnable() {}
void TransitionManager::OnDisable() {}

void TransitionManager::OnDestroy() {
  if (instance == this) instance = nullptr;
}

TransitionManager::~TransitionManager() {
  if (instance == this) instance = nullptr;
}

void TransitionManager::FadeOut(int sceneIndex, float duration) {
  Trace(engine::Str("Start Fade Out to Scene ", sceneIndex, " with duration = ", duration));
  targetScene = sceneIndex;
  loading = true;
  engine().scenes().LoadScene(sceneIndex);
}

void TransitionManager::FadeIn(float /*duration*/) {
  loading = false;
}

void TransitionManager::PrepareFadeOut() {}
void TransitionManager::OnFadeOutFinished() {}
void TransitionManager::OnSceneLoaded(const engine::Scene& /*scene*/) {}
void TransitionManager::PrepareFadeIn() {}
void TransitionManager::OnFadeInFinished() {}
void TransitionManager::KillFadeTweens() {}
std::string TransitionManager::MessageForTarget(bool& showLives) const {
  showLives = false;
  return {};
}

void TransitionManager::Trace(const std::string& line) const {
  if (logEnabled) LogInfo(line);
}

}  // namespace velorin
