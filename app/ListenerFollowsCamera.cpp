#include "app/ListenerFollowsCamera.h"

#include "engine/audio/AudioManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

namespace velorin::app {

void ListenerFollowsCamera::Update() {
  auto* audio = engine_.GetSystem<engine::AudioManager>();
  if (!audio) return;
  engine::Camera* camera = engine::Camera::Active(engine_);
  engine::Transform* wanted = camera ? camera->transform() : nullptr;
  // No camera: the listener stays where the last one was.
  if (wanted && audio->listener() != wanted) audio->SetListener(engine::Handle<engine::Transform>(wanted));
}

}  // namespace velorin::app
