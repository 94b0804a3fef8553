#pragma once
// The rectangle of a UI element, next to the object's Transform. UI space
// has its origin at the top left and y pointing down, like the screen:
// anchor (0,0) is the parent's top left corner, (1,1) its bottom right.
//
//   size     = (anchorMax - anchorMin) * parentSize + sizeDelta
//   pivotPos = anchor point lerp(anchorMin, anchorMax, pivot) in the parent
//              + anchoredPosition
//   the rect = pivotPos - pivot * size .. pivotPos + (1 - pivot) * size
//
// The Transform's scale and its rotation about z turn the element around
// its pivot (button presses, a spinning loader); its position is not used.
// The local space of an element has its rect at (0,0)-(size).

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/Affine2D.h"
#include "engine/ui/UiRevision.h"

namespace engine {
template <typename T>
class TypeBuilder;
}

namespace engine::ui {

class Canvas;
class CanvasGroup;
class Graphic;
class ILayoutController;
class ILayoutElement;
class LayoutElement;
class MeshEffect;
class RectMask;

// The UI components on one object, sorted by kind. The canvas reads these
// for every element every frame; looking them up once (and again only when
// the object's components change) keeps type checks out of the frame.
struct UiParts {
  Canvas* canvas = nullptr;
  RectMask* mask = nullptr;
  std::vector<Graphic*> graphics;
  std::vector<MeshEffect*> effects;
  std::vector<CanvasGroup*> groups;
  std::vector<LayoutElement*> layoutOverrides;
  std::vector<std::pair<Component*, ILayoutElement*>> layoutElements;
  std::vector<std::pair<Component*, ILayoutController*>> layoutControllers;  // size fitters first
};

enum class Axis { Horizontal = 0, Vertical = 1 };
enum class Edge { Left, Right, Top, Bottom };

class RectTransform final : public Component {
 public:
  static constexpr const char* kTypeName = "RectTransform";
  const char* typeName() const override { return kTypeName; }

  // The object's RectTransform, added when it has none.
  static RectTransform* Of(GameObject* object);
  // The object's RectTransform, or nullptr (a quick look, no type casts).
  static RectTransform* Find(const GameObject* object);

  // The UI components on this object (see UiParts).
  const UiParts& parts() const;

  // The rectangle's inputs. Setting one to a new value bumps the interface's
  // revision (UiRevision), which pointer and focus caches are checked against.
  const Vec2& anchorMin() const { return anchorMin_; }
  const Vec2& anchorMax() const { return anchorMax_; }
  const Vec2& pivot() const { return pivot_; }
  const Vec2& anchoredPosition() const { return anchoredPosition_; }
  const Vec2& sizeDelta() const { return sizeDelta_; }
  void SetAnchorMin(Vec2 v) { Assign(anchorMin_, v); }
  void SetAnchorMax(Vec2 v) { Assign(anchorMax_, v); }
  void SetPivot(Vec2 v) { Assign(pivot_, v); }
  void SetAnchoredPosition(Vec2 v) { Assign(anchoredPosition_, v); }
  void SetSizeDelta(Vec2 v) { Assign(sizeDelta_, v); }

  // Offsets of the top left and bottom right corners from their anchors.
  Vec2 offsetMin() const { return anchoredPosition_ - sizeDelta_ * pivot_; }
  Vec2 offsetMax() const { return anchoredPosition_ + sizeDelta_ * (Vec2(1) - pivot_); }
  void SetOffsetMin(Vec2 v);
  void SetOffsetMax(Vec2 v);
  void SetAnchors(Vec2 min, Vec2 max) {
    SetAnchorMin(min);
    SetAnchorMax(max);
  }
  // Anchored to all four parent edges with these insets.
  void Stretch(float left = 0, float top = 0, float right = 0, float bottom = 0);
  // A fixed-size box whose pivot sits at `position` from the anchor point.
  void Place(Vec2 anchor, Vec2 pivotPoint, Vec2 position, Vec2 size);
  void SetSizeWithCurrentAnchors(Axis axis, float size);
  // Anchors the element to one parent edge, `inset` from it, `size` long.
  void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);

  // The parent element (the RectTransform of the parent object), if any.
  RectTransform* parentRect() const;
  Vec2 parentSize() const;
  Vec2 size() const;
  Vec2 SizeIn(Vec2 parentSize) const;
  Rect2D rect() const {
    Vec2 s = size();
    return {0, 0, s.x, s.y};
  }
  // Local space to the parent's local space, for a given parent size.
  Affine2D LocalToParent(Vec2 parentSize) const;
  // Local space to screen pixels, through every parent and the canvas scale.
  Affine2D LocalToScreen() const;
  Vec2 ScreenToLocal(Vec2 screenPoint) const { return LocalToScreen().Inverse().Apply(screenPoint); }
  bool ContainsScreenPoint(Vec2 screenPoint) const;
  // The screen-space bounding box of the element.
  Rect2D ScreenRect() const { return BoundsOf(LocalToScreen(), size()); }
  // The nearest canvas at or above this element, and the root one.
  Canvas* canvas() const;
  Canvas* rootCanvas() const;

  void Awake() override;
  static void Reflect(TypeBuilder<RectTransform>& t);

 private:
  static void Assign(Vec2& field, Vec2 value);
  // Where the element is on screen, and its size, as of a revision.
  struct Placement {
    UiRevision revision;
    Affine2D toScreen;
    Vec2 size{0};
  };
  const Placement& placement() const;

  Vec2 anchorMin_{0.5f, 0.5f};
  Vec2 anchorMax_{0.5f, 0.5f};
  Vec2 pivot_{0.5f, 0.5f};
  Vec2 anchoredPosition_{0, 0};
  Vec2 sizeDelta_{100, 100};
  mutable Placement placement_;
  mutable bool placed_ = false;
  mutable unsigned partsEpoch_ = 0;
  mutable bool partsSeen_ = false;
  mutable UiParts parts_;
  mutable std::vector<std::shared_ptr<LifeToken>> seen_;  // the components parts_ was made from
  mutable Handle<RectTransform> parent_;
};

}  // namespace engine::ui
