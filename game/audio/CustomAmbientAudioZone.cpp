/*
 * Passes enter and exit events of the player's collider to the owning area, and drops them while
 * `main` is still empty or the tag weighs 0.
 */
#include "game/audio/CustomAmbientAudioZone.h"

#include "game/audio/CustomAmbientAudio.h"

namespace velorin {

void CustomAmbientAudioZone::OnZoneEnter(const std::string& tag) {
  if (!main || CustomAmbientAudio::VolumeWeight(tag, true) == 0) return;
  main->OnEnterZone();
}

void CustomAmbientAudioZone::OnZoneExit(const std::string& tag) {
  if (!main || CustomAmbientAudio::VolumeWeight(tag, true) == 0) return;
  main->OnExitZone();
}

}  // namespace velorin
