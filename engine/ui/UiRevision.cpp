/*
 * Keeps a layout change counter and combines it with the transform, object state and screen size
 * values into one comparable snapshot.
 */
#include "engine/ui/UiRevision.h"

#include "engine/core/Component.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"

namespace engine::ui {

namespace {
unsigned layoutEpoch = 0;
}  // namespace

void TouchLayout() {
  ++layoutEpoch;
}

UiRevision CurrentRevision(const Screen& screen) {
  return {layoutEpoch, Transform::interfaceEpoch(), ObjectStateEpoch(), screen.width, screen.height};
}

}  // namespace engine::ui
