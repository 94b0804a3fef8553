/*
 * Passes quality changes to the renderer and volume changes to the audio manager, dropping a
 * change whose target does not exist.
 */
#include "game/core/SettingsApplier.h"

#include "engine/audio/AudioManager.h"
#include "engine/render/RenderSystem.h"
#include "game/core/GameManager.h"

namespace velorin {

// Called from Awake and again from Start, which gives a game manager that was absent at first a
// second chance; once connected, the repeat does nothing.
void SettingsApplier::Connect() {
  engine::Handle<SettingsApplier> self(this);
  settings_.Connect([self](const SettingChange& c) {
    if (self) self->Apply(c);
  });
}

void SettingsApplier::Apply(const SettingChange& change) {
  if (change.Is(CheckBoxType::GRAPHICS_QUALITY)) {
    if (engine::RenderSystem* render = engine::RenderSystem::Of(engine())) render->SetQualityLevel(change.intValue);
    return;
  }
  engine::AudioManager* audio = engine::AudioManager::instance;
  if (!audio) return;
  if (change.Is(SliderType::MUSIC)) audio->SetPlaylistMasterVolume(change.floatValue);
  if (change.Is(SliderType::SOUND)) audio->SetMasterVolume(change.floatValue);
}

}  // namespace velorin
