#pragma once
// The on-screen movement stick of the touch controls. The component sits on
// the knob: dragging moves the knob away from where it rested, each axis on
// its own up to MovementRange (a square, not a circle), and letting go puts
// it back. The player controller reads the knob's offset as its input.
//
// Offsets are in the knob's parent's units (canvas units, which are screen
// pixels at a canvas scale of 1), whole units only, x to the right and y up.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/PointerEvents.h"
#include "game/util/ManagerInstance.h"

namespace velorin {

class Joystick : public engine::Component,
                 public engine::ui::IPointerDownHandler,
                 public engine::ui::IPointerUpHandler,
                 public engine::ui::IDragHandler,
                 public ManagerInstance<Joystick> {
 public:
  enum class AxisOption { Both = 0, OnlyHorizontal = 1, OnlyVertical = 2 };

  const char* typeName() const override { return "Joystick"; }

  int MovementRange = 100;
  AxisOption axesToUse = AxisOption::Both;  // both axes always move
  bool isMoving = false;

  // The knob's offset from its resting place (x right, y up).
  engine::Vec2 knobPosition() const;
  // Centres the knob.
  void Reset();
  void UpdateVirtualAxes(engine::Vec2 value);

  // The knob offset for a pointer `offset` from the rest point: each axis
  // truncated to whole units and clamped to +-range on its own.
  static engine::Vec2 ClampToSquare(engine::Vec2 offset, int range);

  void OnPointerDown(engine::ui::PointerEventData& e) override;
  void OnPointerUp(engine::ui::PointerEventData& e) override;
  void OnDrag(engine::ui::PointerEventData& e) override;

  static void Reflect(engine::TypeBuilder<Joystick>& t);

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  ~Joystick() override;

 private:
  engine::Vec2 m_StartPos{0};  // the knob's anchored position at rest
};

}  // namespace velorin
