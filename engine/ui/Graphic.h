#pragma once
// Base of everything a canvas draws: a colour, a tint that controls and
// fades multiply on top of it (so the authored colour is never lost), and
// whether pointers can hit it. Subclasses fill a UIMesh in local space.

#include <memory>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Image.h"
#include "engine/ui/UIMesh.h"

namespace engine::ui {

class RectTransform;

class Graphic : public Component {
 public:
  Color color = Color::White();
  Color tint = Color::White();
  // Whether pointers can hit it; a change bumps the interface's revision.
  bool raycastTarget() const { return raycastTarget_; }
  void SetRaycastTarget(bool on);
  // For the type registry, which reads and writes the field itself.
  static constexpr bool Graphic::*raycastTargetField() { return &Graphic::raycastTarget_; }

  RectTransform* rectTransform() const;
  Color drawColor() const { return {color.r * tint.r, color.g * tint.g, color.b * tint.b, color.a * tint.a}; }

  // Fills `mesh` for a rectangle of `size` (local space, y down).
  virtual void PopulateMesh(UIMesh& mesh, Vec2 size) = 0;
  virtual std::shared_ptr<const engine::Image> mainTexture() const { return nullptr; }
  // Text asks for whole-pixel placement to stay crisp.
  virtual bool snapToPixels() const { return false; }
  // Whether a local point counts as a hit (the rectangle by default). Hits
  // are kept while the interface's revision stands (UiRevision): an override
  // reading more than the point and the size must bump it when that changes.
  virtual bool HitTest(Vec2 local, Vec2 size) const {
    return local.x >= 0 && local.y >= 0 && local.x < size.x && local.y < size.y;
  }

  void Awake() override;

 private:
  bool raycastTarget_ = true;
  mutable Handle<RectTransform> rect_;
};

// Edits the mesh of the graphic on the same object before it is drawn.
class MeshEffect : public Component {
 public:
  virtual void ModifyMesh(UIMesh& mesh) = 0;
};

}  // namespace engine::ui
