/*
 * Works out which state a control is in and shows it on its target graphic, by tint or by swapping
 * sprites. Pointer events only record or clear the press and then call ApplyState(), which derives
 * the state afresh from interactability, press, hover and focus, in that order of precedence. The
 * state last shown is kept so that the sprite swap knows when the graphic still carries its normal
 * sprite.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteLibrary.h"
#include "engine/ui/UISystem.h"

namespace engine::ui {

bool Selectable::IsInteractable() const {
  return interactable && CanvasGroup::AllowsInteraction(gameObject());
}

SelectionState Selectable::currentState() const {
  if (!IsInteractable()) return SelectionState::Disabled;
  if (pressed_) return SelectionState::Pressed;
  if (UISystem* ui = engine().GetSystem<UISystem>()) {
    if (ui->events().IsHovered(gameObject())) return SelectionState::Highlighted;
    if (ui->focus().showingFocus() && ui->focus().focused() == this) return SelectionState::Highlighted;
  }
  return SelectionState::Normal;
}

void Selectable::Awake() {
  RectTransform::Of(gameObject());
  if (!targetGraphic) targetGraphic = gameObject()->GetComponent<Graphic>();
  SpriteLibrary* sprites = nullptr;
  for (auto [sprite, path] : {std::pair{&spriteState.pressedSprite, &spriteState.pressedSpritePath},
                              std::pair{&spriteState.disabledSprite, &spriteState.disabledSpritePath}}) {
    // A sprite set directly wins over its path.
    if (*sprite || path->empty()) continue;
    if (!sprites) sprites = &SpriteLibrary::Get(engine());
    *sprite = sprites->Load(*path);
  }
}

void Selectable::OnPointerDown(PointerEventData& e) {
  if (!IsInteractable()) return;
  pressed_ = true;
  pressedBy_ = e.pointerId;
  ApplyState();
}

void Selectable::OnPointerUp(PointerEventData& e) {
  // Only the pointer that pressed last can release the control, so another finger lifting leaves
  // it pressed.
  if (e.pointerId != pressedBy_) return;
  pressed_ = false;
  ApplyState();
}

void Selectable::OnDisable() {
  pressed_ = false;
  ApplyState();
}

void Selectable::ApplyState() {
  Graphic* g = targetGraphic.get();
  if (!g) return;
  SelectionState state = isActiveAndEnabled() ? currentState() : SelectionState::Normal;
  if (transition == Transition::ColorTint) {
    Color c = state == SelectionState::Pressed       ? colors.pressedColor
              : state == SelectionState::Disabled    ? colors.disabledColor
              : state == SelectionState::Highlighted ? colors.highlightedColor
                                                     : colors.normalColor;
    float k = colors.colorMultiplier;
    // Channels are capped at 1: 0.8 with a multiplier of 1.5 gives 1, not 1.2. Alpha is multiplied
    // too.
    g->tint = {std::min(1.0f, c.r * k), std::min(1.0f, c.g * k), std::min(1.0f, c.b * k), std::min(1.0f, c.a * k)};
  } else if (transition == Transition::SpriteSwap) {
    auto* image = dynamic_cast<Image*>(g);
    if (image && state != shown_) {
      // Saved only when leaving a state that shows the normal sprite; going from Pressed to
      // Disabled would otherwise store the pressed sprite as normal.
      if (shown_ == SelectionState::Normal || shown_ == SelectionState::Highlighted) normalSprite_ = image->sprite;
      SpritePtr wanted = state == SelectionState::Pressed    ? spriteState.pressedSprite
                         : state == SelectionState::Disabled ? spriteState.disabledSprite
                                                             : normalSprite_;
      image->sprite = wanted ? wanted : normalSprite_;
    }
  }
  shown_ = state;
}

}  // namespace engine::ui
