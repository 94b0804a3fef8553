#pragma once
// Draws the object's MeshFilter mesh with a material. The component's
// enabled switch shows and hides it; the object's layer is matched against
// each camera's culling mask.

#include "engine/core/Component.h"
#include "engine/render/Material.h"

namespace engine {

class MeshRenderer final : public Component {
 public:
  const char* typeName() const override { return "MeshRenderer"; }

  MaterialPtr sharedMaterial;  // null: a plain white surface
  bool castShadows = true;
  bool receiveShadows = true;

  // This object's own material: copies the shared one the first time, so a
  // change (a glow, a fade) stays on this object.
  Material& material();

 private:
  std::weak_ptr<Material> owned_;  // the copy material() made
};

}  // namespace engine
