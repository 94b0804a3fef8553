/*
 * Lays out the group first and the content-size fitter after it, width before height in both,
 * skipping either one if its handle is empty or disabled.
 */
#include "game/util/ForceLayoutInitialization.h"

namespace velorin {

void ForceLayoutInitialization::Force() {
  if (auto* group = layoutGroup.get(); group && group->enabled()) {
    group->CalculateLayoutInputHorizontal();
    group->SetLayoutHorizontal();
    group->CalculateLayoutInputVertical();
    group->SetLayoutVertical();
  }
  if (auto* fitter = contentSizeFitter.get(); fitter && fitter->enabled()) {
    fitter->SetLayoutHorizontal();
    fitter->SetLayoutVertical();
  }
}

}  // namespace velorin
