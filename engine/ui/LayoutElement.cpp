#include "engine/ui/LayoutElement.h"

#include "engine/core/GameObject.h"

namespace engine::ui::LayoutUtility {

bool TakesPartInLayout(const RectTransform* rt) {
  if (!rt || !rt->gameObject()->activeInHierarchy()) return false;
  for (LayoutElement* e : rt->gameObject()->GetComponents<LayoutElement>())
    if (e->enabled() && e->ignoreLayout) return false;
  return true;
}

}  // namespace engine::ui::LayoutUtility
