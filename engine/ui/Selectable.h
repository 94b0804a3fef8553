#pragma once
// Base of the controls: interactable or not (also through the canvas groups
// above), pressed while a pointer holds it, and the look of each state on
// its target graphic: a colour tint (multiplied on the graphic's tint, so
// its own colour stays) or a sprite swap.

#include <string>

#include "engine/core/Component.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/Sprite.h"

namespace engine::ui {

enum class Transition { None, ColorTint, SpriteSwap };
enum class SelectionState { Normal, Highlighted, Pressed, Disabled };

struct ColorBlock {
  Color normalColor = Color::White();
  Color highlightedColor = Color::FromBytes(230, 230, 230);  // the mouse over it
  Color pressedColor = Color::FromBytes(200, 200, 200);
  Color disabledColor = Color::FromBytes(200, 200, 200, 128);
  float colorMultiplier = 1;
};

struct SpriteState {
  SpritePtr pressedSprite;
  SpritePtr disabledSprite;
  // As scene files name them; loaded at Awake when the sprite is not set.
  std::string pressedSpritePath;
  std::string disabledSpritePath;
};

class Selectable : public Component, public IPointerDownHandler, public IPointerUpHandler {
 public:
  bool interactable = true;
  Transition transition = Transition::ColorTint;
  ColorBlock colors;
  SpriteState spriteState;
  // The graphic that shows the state; the one on the same object by default.
  Handle<Graphic> targetGraphic;
  // Takes the keyboard's and pad's focus first when its window opens.
  bool firstFocus = false;

  // Left (-1) or right (+1) pressed while focused: a control that changes
  // its value that way (a slider) does so and returns true.
  virtual bool OnNavigateStep(int /*direction*/) { return false; }

  // Its own flag and every canvas group above.
  bool IsInteractable() const;
  void SetInteractable(bool value) { interactable = value; }
  bool isPressed() const { return pressed_ && IsInteractable(); }
  SelectionState currentState() const;

  void OnPointerDown(PointerEventData& e) override;
  void OnPointerUp(PointerEventData& e) override;

  void Awake() override;
  void OnDisable() override;
  void LateUpdate() override { ApplyState(); }

 protected:
  // Shows the current state on the target graphic.
  void ApplyState();

 private:
  bool pressed_ = false;
  int pressedBy_ = 0;
  SelectionState shown_ = SelectionState::Normal;
  SpritePtr normalSprite_;
};

}  // namespace engine::ui
