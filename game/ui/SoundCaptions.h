#pragma once
// Captions of the sounds that matter to play, for players who cannot hear
// them: "[heavy steps, behind you, left]". They hear every play call of the
// audio manager, so a sound group gets its caption from its "caption" term in
// the sound library and no caller has to know. A caption follows its sound
// (where it is, how loud it is at the listener), stays at least `holdTime`
// so short sounds can be read, then fades. A repeat of the same caption from
// the same side refreshes its line instead of adding one, so footsteps do
// not flicker. Off unless the captions setting is on.

#include <string>
#include <vector>

#include "engine/audio/AudioManager.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/TypeRegistry.h"
#include "game/core/GameEvents.h"
#include "game/core/SettingsConnection.h"
#include "game/util/ManagerInstance.h"

namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui

namespace velorin {

// The side terms of a sound at `sound` heard by a listener at `listener`
// facing `forward` (its right is `right`): "caption_ahead" or
// "caption_behind", then "caption_left" or "caption_right"; none when the
// sound is right above or below.
std::vector<std::string> CaptionSideTerms(const engine::Vec3& listener, const engine::Vec3& forward,
                                          const engine::Vec3& right, const engine::Vec3& sound);

class SoundCaptions : public engine::Component, public ManagerInstance<SoundCaptions> {
 public:
  static constexpr const char* kChaseStartTerm = "caption_chase_start";
  static constexpr const char* kChaseEndTerm = "caption_chase_end";
  static constexpr const char* kSideTerms[] = {"caption_ahead", "caption_behind", "caption_left", "caption_right"};
  // Sounds this close to the listener (across the ground) are the player's own: their steps.
  static constexpr float kOwnSoundRadius = 0.6f;

  const char* typeName() const override { return "SoundCaptions"; }

  // The rows, top to bottom; as many captions show at once.
  std::vector<engine::Handle<engine::ui::Text>> lines;
  // A dark backing panel behind each row (same order; a row may have none),
  // so a caption reads over a bright wall or the sky. It hugs its text.
  std::vector<engine::Handle<engine::ui::Image>> panels;
  float panelPadding = 14;  // pixels of panel either side of the text
  float holdTime = 1.5f;    // seconds a caption stays after its sound began
  float fadeTime = 0.6f;    // then it fades out over this
  float minAlpha = 0.45f;   // a playing sound's caption at the edge of hearing

  bool enabled() const { return enabled_; }
  void SetEnabled(bool on);
  // The captions shown now, top to bottom, as the player reads them.
  std::vector<std::string> shownTexts() const;

  static void Reflect(engine::TypeBuilder<SoundCaptions>& t);

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;
  ~SoundCaptions() override;

 private:
  struct Caption {
    std::string term;
    std::vector<std::string> sides;
    engine::SoundHandle sound;
    const engine::SoundGroup* group = nullptr;
    float age = 0;
    float level = 1;  // how loud its sound is at the listener, 0..1
    float alpha = 1;
  };
  void OnPlay(const engine::SoundRequest& request);
  void Add(const std::string& term, std::vector<std::string> sides, engine::SoundHandle sound,
           const engine::SoundGroup* group);
  // How loud a playing sound is at the listener relative to its loudest; updates its sides.
  bool Follow(Caption& c) const;
  std::string TextOf(const Caption& c) const;
  void Show();
  void ShowPanel(std::size_t row, const engine::ui::Text* line, bool used, float alpha);
  void ConnectSettings();

  std::vector<Caption> captions_;
  std::vector<float> panelAlpha_;  // each panel's authored opacity
  engine::AudioManager* audio_ = nullptr;
  int playListener_ = 0;
  bool enabled_ = false;
  EventConnections events_;
  SettingsConnection settings_;
};

}  // namespace velorin
