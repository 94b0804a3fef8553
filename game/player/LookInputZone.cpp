#include "game/player/LookInputZone.h"

#include "game/player/SimpleSmoothMouseLook.h"

namespace velorin {

void LookInputZone::OnInitializePotentialDrag(engine::ui::PointerEventData& e) {
  e.useDragThreshold = false;
}

void LookInputZone::OnBeginDrag(engine::ui::PointerEventData& e) {
  if (SimpleSmoothMouseLook* look = SimpleSmoothMouseLook::instance) look->OnStartOrbit(e);
}

void LookInputZone::OnDrag(engine::ui::PointerEventData& e) {
  // UI space points down; a drag up is a positive look delta, as the mouse axis.
  if (SimpleSmoothMouseLook* look = SimpleSmoothMouseLook::instance) look->DoOrbit({e.delta.x, -e.delta.y}, false);
}

void LookInputZone::OnEndDrag(engine::ui::PointerEventData& e) {
  if (SimpleSmoothMouseLook* look = SimpleSmoothMouseLook::instance) look->OnFinishOrbit({e.delta.x, -e.delta.y});
}

}  // namespace velorin
