/*
 * Ties the engine's slider to a stored setting by letting the base class move the handle first and
 * then using the resulting value(), for the audio during a drag and for the game manager on
 * release or on a navigation step.
 */
#include "game/ui/CustomSlider.h"

#include "engine/audio/AudioManager.h"
#include "game/core/GameManager.h"

namespace velorin {

void CustomSlider::Reflect(engine::TypeBuilder<CustomSlider>& t) {
  t.Base<engine::ui::Slider>().Field("sliderType", &CustomSlider::sliderType, SliderType::MUSIC);
}

void CustomSlider::OnEnable() {
  // Set without notifying, so showing the stored value is not taken for a change made by the
  // player.
  if (GameManager* gm = GameManager::instance) SetValueWithoutNotify(gm->GetSettingsValue(sliderType));
  Slider::OnEnable();
}

void CustomSlider::ApplyLive() {
  engine::AudioManager* audio = engine::AudioManager::instance;
  if (!audio) return;
  if (sliderType == SliderType::SOUND) audio->SetMasterVolume(value());
  if (sliderType == SliderType::MUSIC) audio->SetPlaylistMasterVolume(value());
}

void CustomSlider::OnPointerDown(engine::ui::PointerEventData& e) {
  Slider::OnPointerDown(e);
  ApplyLive();
}

void CustomSlider::OnDrag(engine::ui::PointerEventData& e) {
  Slider::OnDrag(e);
  ApplyLive();
}

bool CustomSlider::OnNavigateStep(int direction) {
  // When the base reports no step, nothing is applied or stored and the caller gets the same
  // false.
  if (!Slider::OnNavigateStep(direction)) return false;
  ApplyLive();
  if (GameManager* gm = GameManager::instance) gm->SetSettingsValue(sliderType, value());
  return true;
}

void CustomSlider::OnPointerUp(engine::ui::PointerEventData& e) {
  Slider::OnPointerUp(e);
  if (GameManager* gm = GameManager::instance) gm->SetSettingsValue(sliderType, value());
}

}  // namespace velorin
