/*
 * Starts the van's radio on arrival, except in the neighbourhood, and shuts the rear doors on
 * request.
 */
#include "game/gameplay/VanSceneBehaviour.h"

#include "engine/audio/AudioManager.h"
#include "game/gameplay/GamePlayController.h"
#include "game/world/DoubleDoor.h"

namespace velorin {

void VanSceneBehaviour::Awake() {
  ClaimInstance();
}

void VanSceneBehaviour::OnDestroy() {
  ReleaseInstance();
}

// Follows OnDestroy in a normal teardown, so ReleaseInstance has to bear a second call.
VanSceneBehaviour::~VanSceneBehaviour() {
  ReleaseInstance();
}

void VanSceneBehaviour::Start() {
  // In the neighbourhood the van stands parked with its radio off.
  if (LoadedGameScene() == GameScene::BARRIO) return;
  if (engine::AudioManager* audio = engine::AudioManager::instance)
    audio->PlaySound3DAtTransform(kMusicGroup, engine::Handle<engine::Transform>(transform()));
}

void VanSceneBehaviour::CloseDoorsBeforeLeaving() {
  // Close is called in the OPENED state alone; an empty handle or a door in another state is left
  // as it is.
  if (DoubleDoor* d = door.get(); d && d->state == ContainerState::OPENED) d->Close();
}

void VanSceneBehaviour::Reflect(engine::TypeBuilder<VanSceneBehaviour>& t) {
  t.Field("playerStartPosition", &VanSceneBehaviour::playerStartPosition).Field("door", &VanSceneBehaviour::door);
}

}  // namespace velorin
