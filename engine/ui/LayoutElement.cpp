#include "engine/ui/LayoutElement.h"

#include "engine/core/GameObject.h"

namespace engine::ui::LayoutUtility {

bool TakesPartInLayout(const RectTransform* rt) {
  // activeSelf, not activeInHierarchy: a group laid out while its object is
  // being activated (its Awake runs before its children's) still sees them.
  if (!rt || !rt->gameObject()->activeSelf()) return false;
  for (LayoutElement* e : rt->parts().layoutOverrides)
    if (e->enabled() && !e->destroying() && e->ignoreLayout) return false;
  return true;
}

}  // namespace engine::ui::LayoutUtility
