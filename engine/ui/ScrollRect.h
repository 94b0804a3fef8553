#pragma once
// A scroll list: dragging moves `content` inside `viewport` (this object
// by default; give it a RectMask to clip). Released, the content glides on
// with inertia (velocity decays by decelerationRate per second) and, when
// Elastic, springs back inside the viewport over about `elasticity`
// seconds; dragging past the edge meets growing resistance. Runs on
// unscaled time, so lists scroll while the game is paused.
//
// normalizedPosition is 0 at the start (left, top) and 1 at the end
// (right, bottom) on each axis. `content` must be a child of `viewport`.

#include "engine/core/Signal.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

enum class MovementType { Unrestricted, Elastic, Clamped };

class ScrollRect final : public Component,
                         public IInitializePotentialDragHandler,
                         public IBeginDragHandler,
                         public IDragHandler,
                         public IEndDragHandler,
                         public IScrollHandler {
 public:
  const char* typeName() const override { return "ScrollRect"; }

  Handle<RectTransform> content;
  Handle<RectTransform> viewport;
  bool horizontal = true;
  bool vertical = true;
  MovementType movementType = MovementType::Elastic;
  float elasticity = 0.1f;
  bool inertia = true;
  float decelerationRate = 0.135f;
  float scrollSensitivity = 20;  // canvas units per wheel step
  Vec2 velocity{0};              // canvas units per second
  Signal<Vec2> onValueChanged;

  bool dragging() const { return dragging_; }
  Vec2 normalizedPosition();
  void SetNormalizedPosition(Vec2 position);
  void StopMovement() { velocity = Vec2(0); }

  void OnInitializePotentialDrag(PointerEventData& e) override;
  void OnBeginDrag(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;
  void OnEndDrag(PointerEventData& e) override;
  void OnScroll(PointerEventData& e) override;

  void Awake() override;
  void OnDisable() override;
  void LateUpdate() override;

 private:
  RectTransform* view() const;
  bool UpdateBounds();
  Vec2 CalculateOffset(Vec2 delta) const;
  void SetContentPosition(Vec2 position);
  bool axisOn(int a) const { return a == 0 ? horizontal : vertical; }

  Rect2D viewBounds_, contentBounds_;
  Vec2 pointerStartLocal_{0}, contentStartPosition_{0}, previousPosition_{0};
  Rect2D previousContentBounds_;
  bool dragging_ = false;
  int dragPointer_ = 0;
  bool warnedParent_ = false;
};

// Moves `current` towards `target` like a critically damped spring that
// takes about smoothTime seconds; `velocity` carries over between calls.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt);

}  // namespace engine::ui
