/*
 * Derives the page and the turntable angle from the engine clock each frame instead of adding up
 * steps, so frame rate does not affect them. Update switches pages, turns the visible stands and
 * starts clips; LateUpdate then projects world positions to the screen to place the labels.
 */
#include "app/GalleryDirector.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/motion/LegacyAnimation.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace velorin::app {

int GalleryDirector::pageCount() const {
  int last = 0;
  // The count is the highest page plus one, so gaps count too: slots on pages 0 and 2 make three
  // pages, the middle one empty.
  for (const Slot& s : slots) last = std::max(last, s.page);
  return slots.empty() ? 0 : last + 1;
}

void GalleryDirector::ShowPage(int page) {
  page_ = page;
  for (const Slot& s : slots) {
    const bool shown = s.page == page;
    // The whole stand, disc and all.
    if (engine::Transform* t = s.turntable.get()) (t->parent() ? t->parent() : t)->gameObject()->SetActive(shown);
    if (engine::ui::Text* l = s.label.get()) l->gameObject()->SetActive(shown);
  }
}

void GalleryDirector::NextClip() {
  engine::LegacyAnimation* anim = rod.get();
  if (!anim || anim->clips.empty()) return;
  // The index only grows and is wrapped here: with three clips, the fourth call plays the first
  // again.
  const engine::AnimationClip& clip = anim->clips[clipIndex_ % anim->clips.size()];
  ++clipIndex_;
  anim->Play(clip.name);
  rodClip_ = clip.name;
  // A looping clip plays twice, so its seam shows.
  clipEnds_ = engine().clock().time + clip.Length() * (clip.loop ? 2.0 : 1.0) + clipPause;
  if (engine::ui::Text* l = rodLabel.get()) l->SetText("rod: " + clip.name);
}

void GalleryDirector::Update() {
  const double now = engine().clock().time;
  const int pages = pageCount();
  if (pages > 0) {
    // With 8-second pages and three of them, time 20 gives floor(2.5) = 2, and time 24 wraps to 0.
    // page_ starts at -1, so the first update always calls ShowPage.
    const int page = int(std::floor(now / pageSeconds)) % pages;
    if (page != page_) ShowPage(page);
  }
  // The wrap is done in double before narrowing to float, which keeps the turn smooth in long
  // runs. At time 10 with 8-second turns, 1.25 wraps to 0.25, or 90 degrees.
  const float yaw = float(std::fmod(now / turnSeconds, 1.0) * 360.0);
  for (const Slot& s : slots)
    if (engine::Transform* t = s.turntable.get(); t && s.page == page_) t->SetLocalEulerAngles({0, yaw, 0});
  if (clipEnds_ < 0 || now >= clipEnds_) NextClip();
}

void GalleryDirector::LateUpdate() {
  engine::Camera* cam = camera.get();
  if (!cam) return;
  // Each label centred under its turntable's front edge.
  for (const Slot& s : slots) {
    engine::Transform* t = s.turntable.get();
    engine::ui::Text* label = s.label.get();
    if (!t || !label || s.page != page_) continue;
    const engine::Vec3 p = cam->WorldToScreenPoint(t->parent()->position() + engine::Vec3(0, 0, -1.0f));
    auto* rect = engine::ui::RectTransform::Of(label->gameObject());
    rect->Place({0, 0}, {0.5f, 0}, {p.x, p.y}, rect->sizeDelta());
  }
  if (engine::LegacyAnimation* anim = rod.get(); anim && rodLabel.get()) {
    const engine::Vec3 p =
        cam->WorldToScreenPoint(anim->gameObject()->transform()->position() + engine::Vec3(0, 0, -0.8f));
    auto* rect = engine::ui::RectTransform::Of(rodLabel.get()->gameObject());
    rect->Place({0, 0}, {0.5f, 0}, {p.x, p.y}, rect->sizeDelta());
  }
}

}  // namespace velorin::app
