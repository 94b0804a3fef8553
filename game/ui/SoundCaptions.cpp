/*
 * Turns played sounds and chase music changes into bracketed text lines with the direction they
 * come from. OnPlay filters the audio manager's requests and Add merges a repeat or takes a row,
 * giving up the faintest caption when the rows are full. Each frame Update ages the captions, has
 * Follow refresh their level and sides, drops the faded ones and calls Show, which writes caption
 * i into row i. Turning captions off or leaving the scene empties the list.
 */
#include "game/ui/SoundCaptions.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/text/Localization.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace velorin {
namespace {

// A side is named once the sound is more than about 22° off the other axis.
constexpr float kSideShare = 0.38f;

std::string Translate(const std::string& key) {
  engine::Localization* loc = engine::Localization::current();
  return loc ? loc->Translate(key) : key;
}

// Height is dropped so that a sound on another floor is still named by its horizontal direction.
engine::Vec3 Flat(engine::Vec3 v) {
  v.y = 0;
  return v;
}

}  // namespace

std::vector<std::string> CaptionSideTerms(const engine::Vec3& listener, const engine::Vec3& forward,
                                          const engine::Vec3& right, const engine::Vec3& sound) {
  const engine::Vec3 to = Flat(sound - listener);
  const float length = glm::length(to);
  std::vector<std::string> sides;
  // A sound at the listener's own spot has no direction, and the divisions below need a length
  // above zero.
  if (length < 1e-3f) return sides;
  const engine::Vec3 f = Flat(forward), r = Flat(right);
  // Looking straight up or down leaves no horizontal forward to normalize, so that share counts as
  // 0.
  const float ahead = glm::length(f) > 1e-4f ? glm::dot(to, glm::normalize(f)) / length : 0;
  const float across = glm::length(r) > 1e-4f ? glm::dot(to, glm::normalize(r)) / length : 0;
  if (ahead > kSideShare) sides.emplace_back("caption_ahead");
  if (ahead < -kSideShare) sides.emplace_back("caption_behind");
  if (across < -kSideShare) sides.emplace_back("caption_left");
  if (across > kSideShare) sides.emplace_back("caption_right");
  return sides;
}

void SoundCaptions::Reflect(engine::TypeBuilder<SoundCaptions>& t) {
  t.Field("lines", &SoundCaptions::lines)
      .Field("panels", &SoundCaptions::panels)
      .Field("panelPadding", &SoundCaptions::panelPadding, 14.0f)
      .Field("holdTime", &SoundCaptions::holdTime, 1.5f)
      .Field("fadeTime", &SoundCaptions::fadeTime, 0.6f)
      .Field("minAlpha", &SoundCaptions::minAlpha, 0.45f);
}

void SoundCaptions::Awake() {
  ClaimInstance();
  // ShowPanel overwrites the panels' opacity, so the original values are kept here. An empty entry
  // still adds 1 to keep the indices in step with the rows.
  for (const auto& panel : panels) panelAlpha_.push_back(panel ? panel->color.a : 1.0f);
  audio_ = engine::AudioManager::instance;
  if (audio_) playListener_ = audio_->playRequested.AddListener([this](const engine::SoundRequest& r) { OnPlay(r); });
  events_.Connect(GameEvents::Of(engine()).chaseMusic,
                  [this](bool started) { Add(started ? kChaseStartTerm : kChaseEndTerm, {}, {}, nullptr); });
  // What was said in the other language is dropped rather than shown half translated.
  events_.Connect(GameEvents::Of(engine()).languageChanged, [this] { Show(); });
  events_.Connect(GameEvents::Of(engine()).sceneLeft, [this](GameScene) {
    captions_.clear();
    Show();
  });
  // With no captions yet, this switches all the rows off.
  Show();
  ConnectSettings();
}

void SoundCaptions::Start() {
  // The configuration scene makes the HUD before the game manager.
  ConnectSettings();
}

void SoundCaptions::ConnectSettings() {
  engine::Handle<SoundCaptions> self(this);
  settings_.Connect([self](const SettingChange& c) {
    if (self && c.Is(CheckBoxType::CAPTIONS)) self->SetEnabled(c.intValue == 1);
  });
}

void SoundCaptions::SetEnabled(bool on) {
  enabled_ = on;
  if (!on) captions_.clear();
  Show();
}

void SoundCaptions::OnPlay(const engine::SoundRequest& request) {
  // Requests that did not lead to a played sound get no caption.
  if (!enabled_ || !request.played || !audio_) return;
  const engine::SoundGroup* group = audio_->library().FindGroup(request.group);
  if (!group || group->caption.empty()) return;
  std::vector<std::string> sides;
  engine::Vec3 at;
  const engine::Transform* ear = audio_->listener();
  if (ear && audio_->SoundPosition(request.handle, at)) {
    // Sounds this close horizontally, whatever their height, count as the player's own and are not
    // captioned.
    if (glm::length(Flat(at - ear->position())) < kOwnSoundRadius) return;
    sides = CaptionSideTerms(ear->position(), ear->forward(), ear->right(), at);
  }
  Add(group->caption, std::move(sides), request.handle, group);
}

void SoundCaptions::Add(const std::string& term, std::vector<std::string> sides, engine::SoundHandle sound,
                        const engine::SoundGroup* group) {
  if (!enabled_) return;
  // Term and sides must both match, so the same sound from another side gets its own line.
  auto same = std::find_if(captions_.begin(), captions_.end(),
                           [&](const Caption& c) { return c.term == term && c.sides == sides; });
  if (same != captions_.end()) {
    // The same thing again from the same side: the line stays where it is.
    same->sound = sound;
    same->group = group;
    same->age = 0;
  } else {
    if (!lines.empty() && captions_.size() >= lines.size()) {
      // The faintest gives way.
      captions_.erase(std::min_element(captions_.begin(), captions_.end(),
                                       [](const Caption& a, const Caption& b) { return a.alpha < b.alpha; }));
    }
    captions_.push_back(Caption{term, std::move(sides), sound, group});
  }
  Follow(captions_.back());
  Show();
}

// Returns whether the sound is still playing. If not, level and sides keep their last values, so a
// fading caption still names where the sound was.
bool SoundCaptions::Follow(Caption& c) const {
  if (!c.sound || !audio_ || !audio_->IsPlaying(c.sound)) return false;
  // Measured against the group's own volume: 0.3 in a group set to 0.6 gives 0.5, so a quiet group
  // is not shown as faint.
  float level = c.group && c.group->volume > 0 ? audio_->SoundVolume(c.sound) / c.group->volume : 1;
  engine::Vec3 at;
  const engine::Transform* ear = audio_->listener();
  if (c.group && ear && audio_->SoundPosition(c.sound, at)) {
    const float d = glm::length(at - ear->position());
    const float span = c.group->maxDistance - c.group->minDistance;
    // Falls off linearly between the two distances: with 2 and 10, a sound at 4 keeps 1 - 2/8 =
    // 0.75 of its level.
    level *= std::clamp(1 - (d - c.group->minDistance) / span, 0.0f, 1.0f);
    // Worked out again on each call, so the named side changes as the listener turns.
    c.sides = CaptionSideTerms(ear->position(), ear->forward(), ear->right(), at);
  }
  c.level = std::clamp(level, 0.0f, 1.0f);
  return true;
}

void SoundCaptions::Update() {
  if (captions_.empty()) return;
  // Unscaled time lets captions age and fade even while game time is slowed or stopped.
  const float dt = engine::Time::unscaledDeltaTime();
  for (Caption& c : captions_) {
    c.age += dt;
    const bool playing = Follow(c);
    // Stays 1 through the hold time, then drops: with 1.5 and 0.6, an age of 1.8 gives 0.5.
    const float fade = std::clamp(1 - (c.age - holdTime) / fadeTime, 0.0f, 1.0f);
    // Maps the level onto minAlpha to 1, so a faint sound stays readable: 0.45 and a level of 0.5
    // give 0.725.
    const float heard = minAlpha + (1 - minAlpha) * c.level;
    // A sound still heard keeps its caption; once it ends, the caption fades.
    c.alpha = playing && c.level > 0 ? std::max(heard, fade * heard) : fade * heard;
  }
  // Removed before Show, so the captions below move up in the same frame.
  std::erase_if(captions_, [](const Caption& c) { return c.alpha <= 0; });
  Show();
}

// Translated at display time from the stored terms, giving the form "[term, side, side]".
std::string SoundCaptions::TextOf(const Caption& c) const {
  std::string text(1, '[');
  text += Translate(c.term);
  for (const std::string& side : c.sides) text += ", " + Translate(side);
  return text + "]";
}

std::vector<std::string> SoundCaptions::shownTexts() const {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < captions_.size() && i < lines.size(); ++i)
    if (lines[i]) out.push_back(TextOf(captions_[i]));
  return out;
}

void SoundCaptions::Show() {
  for (std::size_t i = 0; i < lines.size(); ++i) {
    engine::ui::Text* line = lines[i].get();
    if (!line) continue;
    const bool used = i < captions_.size();
    // The active state is touched only when it changes, since this runs each frame while captions
    // are up.
    if (line->gameObject()->activeSelf() != used) line->gameObject()->SetActive(used);
    if (used) {
      line->SetText(TextOf(captions_[i]));
      line->color.a = captions_[i].alpha;
    }
    ShowPanel(i, line, used, used ? captions_[i].alpha : 0.0f);
  }
}

void SoundCaptions::ShowPanel(std::size_t row, const engine::ui::Text* line, bool used, float alpha) {
  engine::ui::Image* panel = row < panels.size() ? panels[row].get() : nullptr;
  if (!panel) return;
  if (panel->gameObject()->activeSelf() != used) panel->gameObject()->SetActive(used);
  if (!used) return;
  // A faint sound keeps a whole panel (its text is what says it is faint);
  // the panel goes only as the caption fades out.
  const float authored = row < panelAlpha_.size() ? panelAlpha_[row] : 1.0f;
  // With minAlpha 0.45, a caption at 0.45 or more has its full panel and one at 0.225 has half of
  // the authored opacity.
  panel->color.a = authored * std::clamp(alpha / std::max(minAlpha, 0.01f), 0.0f, 1.0f);
  // A long caption shrinks to fit its row, so its panel stops at the row too.
  const float text = std::min(line->preferredWidth(), line->rectTransform()->size().x);
  // The padding counts on both sides: a text 200 wide with 14 gives a panel of 228.
  panel->rectTransform()->SetSizeWithCurrentAnchors(engine::ui::Axis::Horizontal, text + 2 * panelPadding);
}

void SoundCaptions::OnDestroy() {
  events_.DisconnectAll();
  settings_.Disconnect();
  // The listener is removed only while the same audio manager is still the current one.
  if (audio_ && engine::AudioManager::instance == audio_) audio_->playRequested.RemoveListener(playListener_);
  audio_ = nullptr;
  ReleaseInstance();
}

SoundCaptions::~SoundCaptions() {
  ReleaseInstance();
}

}  // namespace velorin
