#pragma once
// A slider of the settings window bound to one stored float setting: it
// shows the stored value whenever it appears and stores what the player
// sets when the pointer is released. The volumes are heard while dragging.

#include "engine/core/TypeRegistry.h"
#include "engine/ui/Slider.h"
#include "game/core/GameTypes.h"

namespace velorin {

class CustomSlider : public engine::ui::Slider {
 public:
  const char* typeName() const override { return "CustomSlider"; }

  SliderType sliderType = SliderType::MUSIC;

  void OnEnable() override;
  void OnPointerDown(engine::ui::PointerEventData& e) override;
  void OnDrag(engine::ui::PointerEventData& e) override;
  void OnPointerUp(engine::ui::PointerEventData& e) override;
  // A pad's or the arrows' step is heard at once and stored, as a release is.
  bool OnNavigateStep(int direction) override;

  static void Reflect(engine::TypeBuilder<CustomSlider>& t);

 private:
  // The volumes follow the handle at once; the rest waits for the release.
  void ApplyLive();
};

}  // namespace velorin
