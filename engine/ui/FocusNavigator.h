#pragma once
// Moving through the controls without a pointer: the arrows (or Tab), the
// pad's d-pad or left stick move the focus to the nearest control in that
// direction, Return or the pad's A presses it, left and right change a
// focused slider. A control can take the focus when it is active,
// interactable, on a navigable canvas and not covered (a press on its
// middle would reach it), so a window over the menu keeps the focus to its
// own buttons. When the focused control goes or is covered, the focus moves
// to the first one marked `firstFocus`, else to the first in reading order;
// when the cover goes, it returns to where it was.
//
// The focused control shows a frame (and its highlighted look) while the
// keyboard or a pad was used last; with the mouse or a finger the frame hides.

#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/ui/UiRevision.h"

namespace engine {
class Engine;
class GameObject;
class Input;
}  // namespace engine

namespace engine::ui {

class Canvas;
class Selectable;
class UISystem;

// The pointer id of presses made by the navigation.
inline constexpr int kNavigationPointerId = -2;

enum class NavigateDirection { Up, Down, Left, Right };

class FocusNavigator {
 public:
  explicit FocusNavigator(UISystem& ui, Engine& engine) : ui_(ui), engine_(engine) {}

  bool enabled = true;
  // While true (a key is being chosen) the navigation keys are not read.
  bool suspended = false;
  // The frame drawn around the focused control: a sliced sprite.
  std::string frameSprite;
  Color frameColor = Color::FromBytes(255, 214, 102);
  float frameOutset = 14;  // canvas units outside the control
  // The stick held in a direction moves again after the first delay, then at each repeat.
  float repeatDelay = 0.4f;
  float repeatInterval = 0.15f;

  Selectable* focused() const;
  // Whether the frame shows (the keyboard or a pad was used last).
  bool showingFocus() const { return showing_; }
  void Focus(Selectable* s);
  // Moves as the arrows do; false when nothing lies that way.
  bool Move(NavigateDirection d);
  // Tab: the next (or previous) control in reading order, round the end.
  bool Next(bool backwards);
  // Presses the focused control, as a click on it would.
  bool Submit();
  // Every control that can take the focus now, in reading order.
  std::vector<Selectable*> Candidates() const;
  bool CanFocus(const Selectable* s) const;

  // Reads the input once a frame (the UI system calls it).
  void Update(const Input* input);

 private:
  const Canvas* PlacedCanvas(const Selectable* s) const;
  static bool Usable(const Selectable* s, const Canvas* canvas);
  void ReadInput(const Input& input);
  void Refocus();
  void PlaceFrame();

  UISystem& ui_;
  Engine& engine_;
  Handle<Selectable> focused_;
  Handle<Selectable> covered_;  // the focus before a window covered it
  Handle<GameObject> frame_;
  bool showing_ = false;
  int heldDirection_ = -1;
  double heldSince_ = 0, lastRepeat_ = 0;
  double scanAt_ = 0;  // next time to look for a control while none has the focus

  // Candidates() as of a revision (see there).
  struct Placed {
    Handle<Selectable> selectable;
    Handle<const Canvas> canvas;
  };
  mutable std::vector<Placed> placed_;
  mutable UiRevision placedAt_;
  mutable bool placedValid_ = false;
  mutable std::vector<Selectable*> sortedFrom_, sorted_;
};

}  // namespace engine::ui
