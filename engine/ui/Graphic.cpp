#include "engine/ui/Graphic.h"

#include "engine/ui/RectTransform.h"

namespace engine::ui {

RectTransform* Graphic::rectTransform() const {
  return RectTransform::Of(gameObject());
}

void Graphic::Awake() {
  RectTransform::Of(gameObject());
}

}  // namespace engine::ui
