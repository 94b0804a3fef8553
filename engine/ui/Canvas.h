#pragma once
// A screen-space canvas: the root of a UI hierarchy. It scales its
// reference resolution to the screen (Engine::screen(), in pixels), lays out
// its elements, and once a frame turns every visible graphic, in hierarchy
// order, into one DrawList2D submitted with its sort order. Higher sort
// orders draw above lower ones and are hit first by pointers.
//
// A canvas below another one is part of its parent canvas unless it sets
// overrideSorting: then it draws in a list of its own with its sort order
// (the transition's fade sits above every other canvas that way).

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/DrawList2D.h"
#include "engine/ui/Affine2D.h"
#include "engine/ui/UIMesh.h"
#include "engine/ui/UiRevision.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace engine::ui {

class RectTransform;

enum class ScaleMode {
  ConstantPixelSize,    // one canvas unit is `constantScale` pixels
  ScaleWithScreenSize,  // the reference resolution fills the screen (see matchWidthOrHeight)
};

// One element met while walking a canvas, with what its parents pass down.
struct UINode {
  GameObject* object = nullptr;
  RectTransform* rect = nullptr;
  Affine2D toScreen;
  Vec2 size{0};
  float alpha = 1;             // product of the canvas groups above and on it
  bool blocksRaycasts = true;  // no group above or on it turns raycasts off
  bool clipped = false;
  Rect2D clip;  // screen pixels, when clipped
};

class Canvas final : public Component {
 public:
  const char* typeName() const override { return "Canvas"; }

  // Setting one of these to a new value bumps the interface's revision.
  int sortOrder() const { return sortOrder_; }
  bool overrideSorting() const { return overrideSorting_; }  // only for canvases below another canvas
  ScaleMode scaleMode() const { return scaleMode_; }
  Vec2 referenceResolution() const { return referenceResolution_; }
  // 0: fit the width, 1: fit the height, between: a blend in log space, so
  // phones of other aspect ratios keep the layout readable.
  float matchWidthOrHeight() const { return matchWidthOrHeight_; }
  float constantScale() const { return constantScale_; }
  void SetSortOrder(int v) { Assign(sortOrder_, v); }
  void SetOverrideSorting(bool v) { Assign(overrideSorting_, v); }
  void SetScaleMode(ScaleMode v) { Assign(scaleMode_, v); }
  void SetReferenceResolution(Vec2 v) { Assign(referenceResolution_, v); }
  void SetMatchWidthOrHeight(float v) { Assign(matchWidthOrHeight_, v); }
  void SetConstantScale(float v) { Assign(constantScale_, v); }
  // Whether the arrows and a pad's d-pad move through its controls (the
  // in-play HUD is for thumbs and its own keys, not for a focus).
  bool navigable = true;

  // Screen pixels per canvas unit (the root canvas's for nested canvases).
  float scaleFactor() const;
  // The canvas's size in canvas units (the screen divided by scaleFactor).
  Vec2 size() const;
  bool isRootCanvas() const;
  Canvas* rootCanvas() const;
  // Whether this canvas draws into a list of its own.
  bool drawsOwnList() const { return isRootCanvas() || overrideSorting_; }
  int effectiveSortOrder() const;
  RectTransform* rectTransform() const;

  // Runs the layout controllers of the whole hierarchy (root canvases only).
  void UpdateLayout();
  // Rebuilds this canvas's list from its elements.
  void BuildDrawList();
  const DrawList2D& drawList() const { return list_; }

  // Visits every active element this canvas draws, parents before children,
  // children in sibling order (nested canvases with their own list are left out).
  void Walk(const std::function<void(const UINode&)>& visit) const;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  static void Reflect(TypeBuilder<Canvas>& t);

 private:
  template <typename T>
  static void Assign(T& field, T value) {
    if (field == value) return;
    field = value;
    TouchLayout();
  }

  int sortOrder_ = 0;
  bool overrideSorting_ = false;
  ScaleMode scaleMode_ = ScaleMode::ScaleWithScreenSize;
  Vec2 referenceResolution_{1920, 1080};
  float matchWidthOrHeight_ = 0.5f;
  float constantScale_ = 1.0f;
  DrawList2D list_;
  UIMesh scratch_;
};

}  // namespace engine::ui
