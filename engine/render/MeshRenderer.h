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

  Material material;
  bool castShadows = true;
  bool receiveShadows = true;
  // The mesh level drawn last (0: the full mesh), so the next frame changes
  // it only past a margin. Not saved.
  int drawnLevel = 0;
};

}  // namespace engine
