#pragma once
// An outline around a UI image while this component is enabled (an
// interactable's icon that must stand out). The outline is the image's own
// outline effect, 3 px in `colour`; it is put back every frame, so other
// code that changes the image's effects does not take it away for long.

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/TypeRegistry.h"

namespace engine::ui {
class Image;
class Outline;
}  // namespace engine::ui

namespace velorin {

class SpriteOutlineBehaviour : public engine::Component {
 public:
  static constexpr float kOutlineWidth = 3.0f;

  const char* typeName() const override { return "SpriteOutlineBehaviour"; }

  engine::Color colour{1, 1, 1, 1};

  void OnEnable() override;
  void Update() override;
  void OnDisable() override;

  static void Reflect(engine::TypeBuilder<SpriteOutlineBehaviour>& t);

 private:
  void SetOutline(bool on);

  engine::Handle<engine::ui::Image> img_;
  engine::Handle<engine::ui::Outline> outline_;
};

}  // namespace velorin
