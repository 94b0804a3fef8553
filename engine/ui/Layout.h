#pragma once
// Layout interfaces. Elements report their minimum, preferred and flexible
// sizes per axis; controllers (layout groups, size fitters) set rectangles
// from them. A pass runs horizontally first, then vertically, because a
// wrapped label's height depends on its width:
//   1. CalculateLayoutInputHorizontal, children before parents
//   2. SetLayoutHorizontal, parents before children
//   3. CalculateLayoutInputVertical, children before parents
//   4. SetLayoutVertical, parents before children
// Sizes < 0 mean "no opinion".

#include "engine/ui/RectTransform.h"

namespace engine::ui {

class ILayoutElement {
 public:
  virtual ~ILayoutElement() = default;
  virtual void CalculateLayoutInputHorizontal() {}
  virtual void CalculateLayoutInputVertical() {}
  virtual float minWidth() const { return -1; }
  virtual float preferredWidth() const { return -1; }
  virtual float flexibleWidth() const { return -1; }
  virtual float minHeight() const { return -1; }
  virtual float preferredHeight() const { return -1; }
  virtual float flexibleHeight() const { return -1; }
  // Among an object's elements the highest priority with an opinion wins.
  virtual int layoutPriority() const { return 0; }
};

class ILayoutController {
 public:
  virtual ~ILayoutController() = default;
  virtual void SetLayoutHorizontal() = 0;
  virtual void SetLayoutVertical() = 0;
};

// A controller that sizes its own rectangle (the content-size fitter). On
// one object it runs before the others, so a group lays its children out in
// the size the fitter just gave it.
class ILayoutSelfController : public ILayoutController {};

// Reads the combined layout sizes of the elements on an object.
namespace LayoutUtility {
float GetMinSize(const RectTransform* rt, Axis axis);
float GetPreferredSize(const RectTransform* rt, Axis axis);  // never below the minimum
float GetFlexibleSize(const RectTransform* rt, Axis axis);
// Whether the object takes part in its parent's layout (active, not ignored).
bool TakesPartInLayout(const RectTransform* rt);
}  // namespace LayoutUtility

}  // namespace engine::ui
