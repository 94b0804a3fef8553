#pragma once
// A looping ambient sound for an area (a room's hum, birds in the park),
// faded in while the player is inside one of the area's volumes and faded out
// once they have left all of them. The area's own volume weighs 2 and each
// child zone (CustomAmbientAudioZone) 1, so walking from the area into a
// zone and back never drops the count to zero in between.

#include <string>

#include "engine/audio/AudioManager.h"
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace velorin {

class CustomAmbientAudio : public engine::Component {
 public:
  enum class AmbientSoundState : std::int32_t { NONE = 0, FADE_IN = 1, PLAYING = 2, FADE_OUT = 3 };

  // Authored.
  std::string ambient_sound_name;
  float fadeInTime = 1;
  float fadeOutTime = 1;

  // The playing instance of this area, if it started one.
  engine::SoundHandle currentSound;

  AmbientSoundState state() const { return _state; }
  int zoneCount() const { return zoneCount_; }

  // How much a volume counts for a collider with this tag: the player's
  // body ("Player") in the area's own volume weighs 2, the player
  // ("Jugador") in a child zone 1, anything else 0.
  static int VolumeWeight(const std::string& tag, bool childZone);
  // A collider with this tag entered or left the area's own volume.
  void OnAreaEnter(const std::string& tag);
  void OnAreaExit(const std::string& tag);
  // The player entered or left one of the child zones.
  void OnEnterZone();
  void OnExitZone();

  void ResolveFading();
  void StartAmbient();
  void FadeIn();
  void FadeOut();
  void OnFadeInFinished();
  void OnFadeOutFinished();

  const char* typeName() const override { return "CustomAmbientAudio"; }
  static void Reflect(engine::TypeBuilder<CustomAmbientAudio>& t);

  void Start() override;

 private:
  void Count(int delta);

  AmbientSoundState _state = AmbientSoundState::NONE;
  std::int32_t zoneCount_ = 0;
};

}  // namespace velorin
