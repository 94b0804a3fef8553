/*
 * Moves an on-screen joystick knob with the dragging pointer and reports its position. Start
 * stores the knob's resting position, each drag places the knob relative to it within a square,
 * and lifting the pointer puts it back. Start therefore has to run before pointer events arrive.
 */
#include "game/ui/Joystick.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/RectTransform.h"

namespace velorin {
namespace {

engine::Vec2 ToParentLocal(engine::ui::RectTransform* knob, engine::Vec2 screen) {
  engine::ui::RectTransform* parent = knob->parentRect();
  return parent ? parent->ScreenToLocal(screen) : screen;
}

}  // namespace

void Joystick::Reflect(engine::TypeBuilder<Joystick>& t) {
  t.Field("MovementRange", &Joystick::MovementRange, 100).Field("axesToUse", &Joystick::axesToUse);
}

void Joystick::Awake() {
  ClaimInstance();
}

void Joystick::Start() {
  m_StartPos = engine::ui::RectTransform::Of(gameObject())->anchoredPosition();
}

void Joystick::OnDestroy() {
  ReleaseInstance();
}

Joystick::~Joystick() {
  ReleaseInstance();
}

// Drops fractions and limits each axis on its own: with range 100, (130.7, -42.9) becomes (100,
// -42). Diagonals can thus reach the corners of the square. A negative range counts as 0, which
// keeps the lower clamp bound from exceeding the upper.
engine::Vec2 Joystick::ClampToSquare(engine::Vec2 offset, int range) {
  float r = float(std::max(range, 0));
  return {std::clamp(std::trunc(offset.x), -r, r), std::clamp(std::trunc(offset.y), -r, r)};
}

engine::Vec2 Joystick::knobPosition() const {
  engine::ui::RectTransform* knob = engine::ui::RectTransform::Find(gameObject());
  if (!knob) return engine::Vec2(0);
  // UI space points down; the stick's forward is up.
  return {knob->anchoredPosition().x, -knob->anchoredPosition().y};
}

void Joystick::Reset() {
  if (engine::ui::RectTransform* knob = engine::ui::RectTransform::Find(gameObject()))
    knob->SetAnchoredPosition(engine::Vec2(0));
}

void Joystick::UpdateVirtualAxes(engine::Vec2 /*value*/) {}

void Joystick::OnPointerDown(engine::ui::PointerEventData& /*e*/) {}

void Joystick::OnDrag(engine::ui::PointerEventData& e) {
  engine::ui::RectTransform* knob = engine::ui::RectTransform::Of(gameObject());
  // Where the knob's pivot rests, in its parent's space.
  engine::Vec2 parentSize = knob->parentSize();
  engine::Vec2 pivotNow = knob->LocalToParent(parentSize).Apply(knob->pivot() * knob->size());
  // Taking off the knob's current displacement keeps the rest point fixed while it moves. With the
  // pivot at 180 and a displacement of 30, rest is 150, so a pointer at 210 gives an offset of 60.
  engine::Vec2 rest = pivotNow - (knob->anchoredPosition() - m_StartPos);
  engine::Vec2 offset = ToParentLocal(knob, e.position) - rest;
  knob->SetAnchoredPosition(m_StartPos + ClampToSquare(offset, MovementRange));
  UpdateVirtualAxes(knob->anchoredPosition());
}

void Joystick::OnPointerUp(engine::ui::PointerEventData& /*e*/) {
  engine::ui::RectTransform* knob = engine::ui::RectTransform::Of(gameObject());
  knob->SetAnchoredPosition(m_StartPos);
  UpdateVirtualAxes(m_StartPos);
}

}  // namespace velorin
