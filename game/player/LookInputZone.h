#pragma once
// The screen area in which a touch drag looks around: an invisible UI
// graphic that forwards its drag events to the look rig. A drag here starts
// with the first movement (no drag threshold), so no motion is lost.

#include "engine/core/Component.h"
#include "engine/ui/PointerEvents.h"

namespace velorin {

class LookInputZone : public engine::Component,
                      public engine::ui::IInitializePotentialDragHandler,
                      public engine::ui::IBeginDragHandler,
                      public engine::ui::IDragHandler,
                      public engine::ui::IEndDragHandler {
 public:
  const char* typeName() const override { return "LookInputZone"; }

  void OnInitializePotentialDrag(engine::ui::PointerEventData& e) override;
  void OnBeginDrag(engine::ui::PointerEventData& e) override;
  void OnDrag(engine::ui::PointerEventData& e) override;
  void OnEndDrag(engine::ui::PointerEventData& e) override;
};

}  // namespace velorin
