/*
 * Turns the player's enters and exits into one weighted count and drives a four-state fade from
 * it. A nonzero count starts or keeps the group's sound and fades it in; at zero it fades out, and
 * the sound is stopped and its handle cleared when that fade ends. Child zones reach the same
 * count through the `main` handle that Start gives them.
 */
#include "game/audio/CustomAmbientAudio.h"

#include "engine/core/GameObject.h"
#include "game/audio/CustomAmbientAudioZone.h"

namespace velorin {

void CustomAmbientAudio::Reflect(engine::TypeBuilder<CustomAmbientAudio>& t) {
  t.Field("ambient_sound_name", &CustomAmbientAudio::ambient_sound_name)
      .Field("fadeInTime", &CustomAmbientAudio::fadeInTime, 1.0f)
      .Field("fadeOutTime", &CustomAmbientAudio::fadeOutTime, 1.0f);
}

void CustomAmbientAudio::Start() {
  _state = AmbientSoundState::NONE;
  for (CustomAmbientAudioZone* zone : gameObject()->GetComponentsInChildren<CustomAmbientAudioZone>(true))
    zone->main = this;
}

int CustomAmbientAudio::VolumeWeight(const std::string& tag, bool childZone) {
  if (childZone) return tag == "Jugador" ? 1 : 0;
  return tag == "Player" ? 2 : 0;
}

void CustomAmbientAudio::OnAreaEnter(const std::string& tag) {
  if (int w = VolumeWeight(tag, false)) Count(w);
}

void CustomAmbientAudio::OnAreaExit(const std::string& tag) {
  if (int w = VolumeWeight(tag, false)) Count(-w);
}

void CustomAmbientAudio::OnEnterZone() {
  Count(1);
}

void CustomAmbientAudio::OnExitZone() {
  Count(-1);
}

// Area entered 2, zone entered 3, area left 1, zone left 0: only the last step fades out.
void CustomAmbientAudio::Count(int delta) {
  zoneCount_ += delta;
  ResolveFading();
}

void CustomAmbientAudio::ResolveFading() {
  if (zoneCount_ != 0) {
    if (_state != AmbientSoundState::FADE_IN) StartAmbient();
    return;
  }
  // Leaving while it already fades out starts it again, as the area always has.
  if (_state != AmbientSoundState::FADE_OUT)
    FadeOut();
  else
    StartAmbient();
}

void CustomAmbientAudio::StartAmbient() {
  engine::AudioManager* audio = engine::AudioManager::instance;
  // The test is on the group, not on `currentSound`, so a group that is already playing gets no
  // second instance.
  if (audio && !audio->IsSoundGroupPlaying(ambient_sound_name)) {
    currentSound = audio->PlaySound2D(ambient_sound_name);
    // Heard from silence: the fade-in brings it up.
    if (currentSound) audio->SetSoundVolume(currentSound, 0);
  }
  FadeIn();
}

void CustomAmbientAudio::FadeIn() {
  // Set before the early return, so the state follows the player even when there is no sound to
  // fade.
  _state = AmbientSoundState::FADE_IN;
  engine::AudioManager* audio = engine::AudioManager::instance;
  if (!audio || !audio->IsPlaying(currentSound)) return;
  audio->FadeSound(currentSound, audio->GroupVolume(ambient_sound_name), fadeInTime);
  // A callback pending from an earlier fade would end this one too soon.
  CancelInvoke("OnFadeInFinished");
  Invoke("OnFadeInFinished", fadeInTime, [this] { OnFadeInFinished(); });
}

void CustomAmbientAudio::FadeOut() {
  _state = AmbientSoundState::FADE_OUT;
  engine::AudioManager* audio = engine::AudioManager::instance;
  if (!audio || !audio->IsPlaying(currentSound)) return;
  audio->FadeSound(currentSound, 0, fadeOutTime);
  CancelInvoke("OnFadeOutFinished");
  Invoke("OnFadeOutFinished", fadeOutTime, [this] { OnFadeOutFinished(); });
}

void CustomAmbientAudio::OnFadeInFinished() {
  if (_state == AmbientSoundState::FADE_IN) _state = AmbientSoundState::PLAYING;
}

void CustomAmbientAudio::OnFadeOutFinished() {
  // If the player came back during the fade-out, the state is FADE_IN by now and the sound must go
  // on.
  if (_state != AmbientSoundState::FADE_OUT) return;
  _state = AmbientSoundState::NONE;
  if (engine::AudioManager* audio = engine::AudioManager::instance) audio->StopSound(currentSound);
  currentSound = {};
}

}  // namespace velorin
