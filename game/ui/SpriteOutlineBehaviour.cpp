/*
 * Enabling, updating and disabling all go through SetOutline, which makes the outline effect when
 * its handle is empty and otherwise restyles it and switches it on or off.
 */
#include "game/ui/SpriteOutlineBehaviour.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Outline.h"

namespace velorin {

void SpriteOutlineBehaviour::OnEnable() {
  img_ = GetComponent<engine::ui::Image>();
  if (!img_) LogWarning(engine::Str(gameObject()->name(), ": SpriteOutlineBehaviour sin imagen"));
  SetOutline(true);
}

void SpriteOutlineBehaviour::Update() {
  SetOutline(true);
}

void SpriteOutlineBehaviour::OnDisable() {
  SetOutline(false);
}

void SpriteOutlineBehaviour::SetOutline(bool on) {
  if (!img_) return;
  if (!outline_) {
    // Switching off must not create an outline just to disable it.
    if (!on) return;
    outline_ = gameObject()->AddComponent<engine::ui::Outline>();
  }
  outline_->effectColor = colour;
  outline_->effectDistance = {kOutlineWidth, kOutlineWidth};
  // Update comes here every frame, so an unchanged state is not set again.
  if (outline_->enabled() != on) outline_->SetEnabled(on);
}

void SpriteOutlineBehaviour::Reflect(engine::TypeBuilder<SpriteOutlineBehaviour>& t) {
  t.Field("colour", &SpriteOutlineBehaviour::colour, engine::Color(1, 1, 1, 1));
}

}  // namespace velorin
