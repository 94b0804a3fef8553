#pragma once
// A slider: a value between minValue and maxValue, shown by a fill (its
// anchors span the filled part) and a handle (anchored at the value), and
// set by pressing or dragging along the slide area (the handle's parent,
// else the fill's parent, else the slider). Pressing the handle keeps the
// finger's offset from its centre, so it does not jump.
//
// The pointer handlers are virtual: a settings slider adds what it needs
// after the slider's own handling.

#include "engine/core/Signal.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace engine::ui {

enum class SliderDirection { LeftToRight, RightToLeft, TopToBottom, BottomToTop };

class Slider : public Selectable, public IInitializePotentialDragHandler, public IDragHandler {
 public:
  const char* typeName() const override { return "Slider"; }

  Handle<RectTransform> fillRect;
  Handle<RectTransform> handleRect;
  SliderDirection direction = SliderDirection::LeftToRight;
  float minValue = 0;
  float maxValue = 1;
  bool wholeNumbers = false;
  Signal<float> onValueChanged;

  float value() const { return value_; }
  void SetValue(float v) { Set(v, true); }
  void SetValueWithoutNotify(float v) { Set(v, false); }
  float normalizedValue() const;
  void SetNormalizedValue(float t) { SetValue(minValue + (maxValue - minValue) * t); }

  void OnPointerDown(PointerEventData& e) override;
  void OnPointerUp(PointerEventData& e) override { Selectable::OnPointerUp(e); }
  void OnInitializePotentialDrag(PointerEventData& e) override { e.useDragThreshold = false; }
  void OnDrag(PointerEventData& e) override;
  // A tenth of the range a press (one whole number at least), the way the
  // slider fills: right fills a left-to-right slider.
  bool OnNavigateStep(int direction) override;

  // Authored fields, the value among them (see UITypes.cpp).
  static void Reflect(TypeBuilder<Slider>& t);

  // An authored value is brought into range, without a notification.
  void Awake() override;
  void OnEnable() override { UpdateVisuals(); }
  // Keeps the fill and handle on the value also when they were set later.
  void LateUpdate() override {
    Selectable::LateUpdate();
    UpdateVisuals();
  }
  void UpdateVisuals();

 protected:
  // Sets the value from a screen point on the slide area.
  void UpdateDrag(Vec2 screenPoint);

 private:
  void Set(float v, bool notify);
  int axis() const {
    return direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft ? 0 : 1;
  }
  bool reversed() const {
    return direction == SliderDirection::RightToLeft || direction == SliderDirection::BottomToTop;
  }
  RectTransform* slideArea() const;

  float value_ = 0;
  Vec2 offset_{0};  // pointer offset from the handle's centre, slide-area units
};

}  // namespace engine::ui
